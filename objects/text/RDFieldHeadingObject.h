#pragma once
// A text object that labels a field object: everything of the text object
// and the name of the field object it heads, by which the report
// definition finds it (RDReportDefinition::findFieldHeadingFor, names
// compared without case, as object names are unique without case). It is
// stored as a text object whose record 165 carries the field-heading flag,
// with record 358 (the name) after its paragraphs.
#include "objects/text/RDTextObject.h"

class RDFieldHeadingObject : public RDTextObject {
    DECLARE_SERIAL(RDFieldHeadingObject)
public:
    static constexpr uint16_t HeadingRecordTag = 358;

    RDFieldHeadingObject() = default;
    RDFieldHeadingObject(RDSection* section, const CString& fieldObjectName);
    ~RDFieldHeadingObject() override;

    uint16_t getObjectTypeCode() const override { return 16; }
    bool supportsCanGrow() const override { return false; }
    // The new name of the field it heads becomes its text.
    [[nodiscard]] uint32_t renameHeading(const CString& newName) override { return setPlainText(newName); }
    bool isFieldHeadingObject() const override { return true; }
    CString getFieldObjectName() const override { return m_fieldObjectName; }
    void setFieldObjectName(const CString& name) { m_fieldObjectName = name; }
    // Always string 23289 "Field Heading"; whether it could be loaded.
    bool getToolTipText(CString& text) const override;

    // Finds record 358 (stop tag 166) and reads the name.
    [[nodiscard]] uint32_t readFieldHeadingRecord(CSRecordArchive& archive);
    // The text object's clipboard form, then the name.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;

protected:
    // Record 358 with the name.
    [[nodiscard]] uint32_t storeTrailingRecords(CSRecordArchive& archive) override;
    bool isFieldHeadingRecord() const override { return true; }

private:
    CString m_fieldObjectName;
};

// A new heading for the section naming the field object, with `text` in
// the designer's font and colour for headings. 14594 when it cannot be
// made, 14596 without a report definition, else initialiseText's failure;
// `out` is left alone on failure.
[[nodiscard]] uint32_t CreateFieldHeadingObject(RDFieldHeadingObject*& out, const CString& fieldObjectName,
    RDSection* section, const CString& text);
