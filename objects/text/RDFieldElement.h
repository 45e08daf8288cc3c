#pragma once
// An embedded field inside a paragraph: the field definition whose value
// page formatting fills in, the field format that formats it, and a
// reference count of its own, since a paragraph only releases its field
// elements (whoever inserts one raises the count to 1; the paragraph that
// drops it lowers it and deletes it at 0). The element hears its field's
// changes and passes every hint on to its paragraph unchanged.
#include "objects/text/RDParagraphElement.h"
#include "platform/kernel/GlobalMemory.h"

class LogicalFont;
class RDFieldDefinition;
class RDFieldFormat;

class RDFieldElement : public RDParagraphElement {
    DECLARE_SERIAL(RDFieldElement)
public:
    static constexpr uint16_t RecordTag = 196;
    static constexpr uint16_t EndRecordTag = 197;
    // An embedded field takes two character positions.
    static constexpr int32_t PositionLength = 2;
    // The most characters of a sample value shown between the braces.
    static constexpr int32_t MaxSampleLength = 50;
    // The global memory block of the clipboard form.
    static constexpr UINT GlobalBlockFlags = 0x2002;
    static constexpr UINT GlobalBlockGrowth = 4096;

    // No field, a default field format (the reader fills it).
    RDFieldElement();
    // Copies of both formats.
    RDFieldElement(RDFieldDefinition* field, const RDFontColour& fontColour, const RDFieldFormat& fieldFormat);
    // A new font and colour format; a default field format that takes the
    // designer's default for the field's value type.
    RDFieldElement(RDFieldDefinition* field, LogicalFont* font, uint32_t colour);
    // Releases the field and deletes the field format.
    ~RDFieldElement() override;

    bool isFieldElement() const override { return true; }
    void update(CSObject* sender, int32_t hint, void* data) override;
    // "{" + the field's short name + "}" when the designer shows field
    // names, else a sample of the field's value type cut to 50 characters
    // (a surrogate pair counting as one); "{}" without a field.
    CString getText() const override;
    int32_t getLength() const override { return PositionLength; }
    // A summary of a group in another area pair than the new section's
    // takes the like summary of that area pair; 14596 when the section has
    // no report definition.
    [[nodiscard]] uint32_t setSection(RDSection* section) override;
    // The font and colour format's fields, the field format's condition
    // formulas, then the field and the fields it refers to.
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) override;

    RDFieldDefinition* getFieldDefinition() const { return m_field; }
    // Moves the element's use (and its registration) to `field`.
    void setFieldDefinition(RDFieldDefinition* field);
    RDFieldFormat& getFieldFormat() const { return *m_fieldFormat; }
    // Takes ownership of `format` (not none).
    void adoptFieldFormat(RDFieldFormat* format);
    // When the field format uses the system defaults, the designer's
    // default format of the field's value type goes into it; whether it
    // changed.
    bool applyDefaultFieldFormat();

    uint16_t getReferenceCount() const { return m_referenceCount; }
    void addReference() { ++m_referenceCount; }
    // Lowers the count and deletes the element at 0.
    void releaseReference();

    // Record 196 (the field by name, kind and index, the spacing and the
    // field's numbering), the font and colour records, the field format's
    // records, record 197.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The rest of record 196 after its header and what follows it; the
    // field must be one of the report's (else the reference's status).
    // Raises the reference count.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    // Legacy form: the base, a version word 0x500 to 0x502, the field in
    // the self-describing form, the field format; 0x502 adds a dropped
    // 32-bit value. Raises the reference count.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The base's copy form, the field format's option values, the field's
    // identity, a 32-bit 0, the spacing.
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive, RDSection* section) override;
    // The copy form alone in a new movable global memory block that the
    // caller owns; 14594 when none can be had.
    [[nodiscard]] uint32_t toGlobalMemory(HGLOBAL& block);
    // Reads such a block (the caller keeps it) into the element for
    // `section`.
    [[nodiscard]] uint32_t fromGlobalMemory(HGLOBAL block, RDSection* section);

private:
    RDFieldDefinition* m_field = nullptr;
    RDFieldFormat* m_fieldFormat;
    uint16_t m_referenceCount = 0;
};
