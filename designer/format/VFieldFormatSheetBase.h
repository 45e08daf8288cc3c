#pragma once
// The common ground of the field format sheets: the value type of the
// edited fields, the page of that value type (number, currency, Boolean,
// date, time, date-time) or, for strings, the Paragraph page, the Font
// page, and the font and paragraph state those pages show. The value-type
// page can leave the sheet and come back while it runs, as the Common
// page's display-string formula is set or cleared.
#include "designer/format/FieldTextPages.h"
#include "designer/format/VObjectPropertySheet.h"
#include "foundation/fonts/CSFontDescription.h"
#include "objects/text/FormatAttributeSet.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDStringFieldFormat;

class VFieldFormatSheetBase : public VObjectPropertySheet {
    DECLARE_DYNAMIC(VFieldFormatSheetBase)
public:
    // Start pages beside the base's Common (0), Border (2) and Hyperlink (6).
    static constexpr UINT ValueTypeStartPage = 1;
    static constexpr UINT FontStartPage = 3;
    static constexpr UINT ParagraphStartPage = 7;
    // The sheet's default start page (the first page).
    static constexpr UINT DefaultStartPage = 255;

    static constexpr uint32_t NotSetColour = FieldFontValues::NotSetColour;
    static constexpr int32_t NotSetSpacing = FieldFontValues::NotSetSpacing;

    // One field object.
    VFieldFormatSheetBase(CWnd* parent, RDReportObject* object, int32_t valueType, UINT startPage);
    // A selection whose formats the caller merged.
    VFieldFormatSheetBase(CWnd* parent, const std::vector<RDReportObject*>& objects, uint16_t canGrow,
        const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder, int32_t valueType,
        UINT startPage);
    // No object (the defaults sheet, the field-element sheet).
    VFieldFormatSheetBase(CWnd* parent, int32_t valueType, UINT startPage);
    ~VFieldFormatSheetBase() override;

    // The sub-formats of a field format holder that apply to the value type:
    // 1 common, 2 boolean, 4 number, 8 currency, 16 string, 32 time, 64
    // date, 128 date-time.
    static uint32_t fieldFormatMaskForValueType(int32_t valueType);

    // The Font page's colour, font and character spacing; the sheet's own
    // when the page does not edit them.
    virtual void readFontPage(uint32_t& colour, CSFontDescription& font, int32_t& characterSpacing);
    // Whether string fields show the Paragraph page.
    virtual bool allowsParagraphPage() const;
    // Binds and adds the page of the sheet's value type (see the class
    // comment); false when a page refuses its sample.
    virtual bool addValueTypePage();
    // Adds the Paragraph page and hands it its values.
    virtual bool addParagraphPage();
    // The font state before the pages open; nothing here.
    virtual void initFontState();

    // Takes the value-type page (or the Paragraph page) out of the running
    // sheet; false when it is not in it.
    bool removeValueTypePage();
    // Puts it back before the Hyperlink page, which stays the last page.
    bool insertValueTypePage();

    int32_t getValueType() const { return m_valueType; }
    // The value type's page, none when the value type has none.
    VObjectFormatPage* getValueTypePage() const { return m_valueTypePage.get(); }
    CSPropertyPage* getFontPage() const { return m_fontPage.get(); }
    CSPropertyPage* getParagraphPage() const { return m_paragraphPage.get(); }
    bool isValueTypePageSuppressed() const { return m_valueTypePageSuppressed; }
    const CSFontDescription& getFontDescription() const { return m_font; }
    uint32_t getColour() const { return m_colour; }
    int32_t getCharacterSpacing() const { return m_characterSpacing; }
    const FormatAttributeSet& getParagraphAttributes() const { return m_paragraph; }

    // The string sub-format's paragraph options into the sheet's attribute
    // set and character spacing, and back.
    void readParagraphState(const RDStringFieldFormat& format);
    void writeParagraphState(RDStringFieldFormat& format) const;

protected:
    // The sample's object format has a display-string formula with a text.
    bool hasDisplayString() const;
    // The page the value type shows in the sheet: its own, or for the string
    // types the Paragraph page.
    CSPropertyPage* shownValueTypePage() const;
    // Gives the field, the object and the sample to a page made here.
    bool bindFormatPage(VObjectFormatPage& page);
    // Adds a page made here, opening on it for `startNumber`.
    void addOwnPage(CSPropertyPage& page, UINT startNumber);
    // The edited field's definition (the first selected object's).
    RDFieldDefinition* editedField() const;

    int32_t m_valueType = 255;
    CSFontDescription m_font;
    uint32_t m_colour = NotSetColour;
    int32_t m_characterSpacing = NotSetSpacing;
    FormatAttributeSet m_paragraph;
    bool m_hasTextInterpretation = false;
    int32_t m_textInterpretation = 0;
    std::unique_ptr<VObjectFormatPage> m_valueTypePage;
    std::unique_ptr<CSPropertyPage> m_fontPage;
    std::unique_ptr<CSPropertyPage> m_paragraphPage;
    bool m_valueTypePageSuppressed = false;
};
