#pragma once
// The Format Editor of a selection that mixes text objects and field
// objects: Common, Border, Font, Paragraph and Hyperlink over the merged
// formats. After OK it builds one RDFormatMultipleFieldTextObjectCommand of
// what changed.
#include "designer/format/FieldTextPages.h"
#include "designer/format/VObjectPropertySheet.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/FormatAttributeSet.h"

#include <memory>
#include <vector>

class VFormatFieldTextSheet : public VObjectPropertySheet {
    DECLARE_DYNAMIC(VFormatFieldTextSheet)
public:
    // The selection's text and field objects, a representative value type of
    // the fields and the merged formats; `colour` 0xFF000000 when the
    // objects' colours differ.
    VFormatFieldTextSheet(CWnd* parent, const std::vector<RDReportObject*>& objects, int32_t valueType,
        uint16_t canGrow, const RDReportObjectFormat& objectFormat, const RDAdornmentType& border,
        const FormatAttributeSet& paragraph, const CSFontDescription& font, uint32_t colour);

    bool addPages() override;
    bool createSample() override;
    CSCommand* createFormatCommand(RDReportDocument* document, RDReportObject* object) override;
    // 0, or 14594 when a changed sheet's command could not be made.
    uint32_t getCommandStatus() const { return m_commandStatus; }

    // Every selected field object holds a string or a memo (value types 11
    // to 13); text objects do not count.
    bool areAllFieldsStrings() const { return m_allFieldsStrings; }
    // The Hyperlink page's field-value types follow the same word.
    bool allFieldsAreStrings() const override { return m_allFieldsStrings; }
    const FormatAttributeSet& getParagraphAttributes() const { return m_paragraph; }
    // The fields' representative value type.
    int32_t getValueType() const { return m_valueType; }

private:
    int32_t m_valueType;
    FormatAttributeSet m_paragraph;
    CSFontDescription m_font;
    uint32_t m_colour;
    RDFontColour m_fontColour;
    bool m_allFieldsStrings = false;
    std::unique_ptr<CSPropertyPage> m_fontPage;
    std::unique_ptr<CSPropertyPage> m_paragraphPage;
    uint32_t m_commandStatus = 0;
};
