#pragma once
// The Format Editor of field objects: one field object, or a selection of
// field objects whose formats the caller merged. Its pages are Common,
// Border, Font, the value type's page (Paragraph for strings) and
// Hyperlink; after OK it builds one command of the options that changed.
#include "designer/format/VFieldFormatSheetBase.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"

class RDFieldObject;

class VFieldFormatSheet : public VFieldFormatSheetBase {
    DECLARE_DYNAMIC(VFieldFormatSheet)
public:
    // One field object: copies of its field format and font colour, its
    // font and colour, its string part's paragraph options.
    VFieldFormatSheet(CWnd* parent, RDFieldObject* object, int32_t valueType, uint32_t valueLength, UINT startPage);
    // Several field objects with their merged formats; the number of bytes
    // is the first object's field's.
    VFieldFormatSheet(CWnd* parent, const std::vector<RDReportObject*>& objects, UINT startPage, int32_t valueType,
        uint16_t canGrow, const RDReportObjectFormat& objectFormat, const RDAdornmentType& border,
        const RDFieldFormat& fieldFormat, const RDFontColour& fontColour, const CSFontDescription& font,
        uint32_t colour);

    bool allowsParagraphPage() const override { return true; }
    bool addPages() override;
    bool createSample() override;
    void setObject(RDReportObject* object) override;
    // The base's clearing, then the numeric part the value type does not
    // show takes every option and condition formula the shown one has set
    // (currency for types 0 to 6, number for 7), so the two never differ.
    bool clearSampleSetFlags() override;
    // The field command of what changed; none when nothing did.
    CSCommand* createFormatCommand(RDReportDocument* document, RDReportObject* object) override;
    // The field sheet applies nothing without its command.
    CSCommand* applyToObject(RDReportDocument* document) override;

    // After OK: RDFormatFieldObjectCommand for one object (with a rename
    // as its child), RDFormatMultipleFieldObjectCommand for several; none
    // when nothing changed. With `target` the sheet is first set on it.
    CSCommand* buildFieldCommand(RDReportDocument* document, RDReportObject* target);
    // 0, or 14594 when a changed sheet's command could not be made (the
    // last buildFieldCommand's).
    uint32_t getCommandStatus() const { return m_commandStatus; }

    const RDFieldFormat& getWorkingFieldFormat() const { return m_fieldFormat; }
    const RDFontColour& getWorkingFontColour() const { return m_fontColour; }
    bool isFontChanged() const { return m_fontChanged; }
    bool isParagraphChanged() const { return m_paragraphChanged; }

private:
    void takeFieldObject(RDReportObject* object);

    RDFieldFormat m_fieldFormat;
    RDFontColour m_fontColour;
    uint32_t m_valueLength = 0;
    bool m_fontChanged = false;
    bool m_paragraphChanged = false;
    uint32_t m_commandStatus = 0;
};
