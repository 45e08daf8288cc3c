#pragma once
// The Format Editor of text objects: the base sheet's Common, Border and
// Hyperlink pages with a Font page and a Paragraph page between them. The
// font, colour, spacing and paragraph attributes start as those common to
// all the text of the object (or of every selected text object), with what
// differs left mixed, and take the pages' changes only when the command is
// built (or the sheet is applied directly). After OK one format command of
// the formats, the text options, the font and the paragraphs is built when
// any of them changed.
#include "designer/format/VObjectPropertySheet.h"
#include "designer/format/VTextFontPage.h"
#include "designer/format/VTextParagraphPage.h"
#include "objects/text/RDTextObject.h"

class VTextPropertySheet : public VObjectPropertySheet {
    DECLARE_DYNAMIC(VTextPropertySheet)
public:
    // Start pages of the Font and Paragraph pages.
    static constexpr UINT FontStartPage = 3;
    static constexpr UINT ParagraphStartPage = 7;
    // The sample's kind, "Text Object".
    static constexpr int32_t TextObjectKind = 1;

    // What a selection's opener merged over its text objects.
    struct SelectionValues {
        uint16_t canGrow = CanGrowAll;
        RDTextObject::TextFormatOptions textOptions;
        CSFontDescription font;
        uint32_t colour = TextFontValues::MixedColour;
        int32_t characterSpacing = TextFontValues::MixedSpacing;
        FormatAttributeSet paragraphs;
    };

    // "Format Editor" on one text object; its options, common font,
    // colour, spacing and paragraph attributes are read from it.
    VTextPropertySheet(CWnd* parent, RDReportObject* object, UINT startPage, bool multiple);
    // A selection whose formats and values the caller merged.
    VTextPropertySheet(CWnd* parent, const std::vector<RDReportObject*>& objects,
        const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder,
        const SelectionValues& values, UINT startPage);

    // The base's, then the text's own values read again.
    void setObject(RDReportObject* object) override;
    bool createSample() override;
    // Common, Border, Font, Paragraph, Hyperlink.
    bool addPages() override;
    CSCommand* applyToObject(RDReportDocument* document) override;
    // The Common and Border pages, the font when it changed, the paragraphs
    // when they changed, straight into the object; the command that
    // empties the history.
    virtual CSCommand* applyToTextObject(RDReportDocument* document, RDReportObject* object);
    CSCommand* createFormatCommand(RDReportDocument* document, RDReportObject* object) override;

    // The change tests; each takes the page's changes over into the sheet.
    bool isFontChanged();
    bool isParagraphChanged();

    // The values common to the text, every paragraph's attributes merged.
    static void readTextValues(const RDTextObject& text, RDTextObject::TextFormatOptions& options,
        CSFontDescription& font, uint32_t& colour, int32_t& spacing, FormatAttributeSet& paragraphs);

    VTextFontPage& getFontPage() { return m_fontPage; }
    VTextParagraphPage& getParagraphPage() { return m_paragraphPage; }
    const CSFontDescription& getFontDescription() const { return m_fontDescription; }
    uint32_t getColour() const { return m_colour; }
    int32_t getCharacterSpacing() const { return m_characterSpacing; }
    const FormatAttributeSet& getParagraphAttributes() const { return m_paragraphAttributes; }

protected:
    VTextFontPage m_fontPage;
    uint32_t m_colour = TextFontValues::MixedColour;
    CSFontDescription m_fontDescription;
    int32_t m_characterSpacing = TextFontValues::MixedSpacing;
    VTextParagraphPage m_paragraphPage;
    FormatAttributeSet m_paragraphAttributes;
    RDTextObject::TextFormatOptions m_textOptions;

private:
    void readFromObject();
    bool textOptionsChanged();
};
