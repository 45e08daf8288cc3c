#pragma once
// The "Text Format" sheet of the in-place text editor: Font, Paragraph and
// Tabs pages over the editor's selection. It builds no command: after OK
// the changes the pages hold go straight into the editor's control through
// its selection operations, and reach the report as one command when the
// editing ends. When the selection lies in an embedded field the sheet
// formats that field instead: its font colour with the six font formulas
// and, for string and memo fields, the text interpretation with the
// formulas of text interpretation and reading order.
#include "designer/format/VTabPage.h"
#include "designer/format/VTextFontPage.h"
#include "designer/format/VTextParagraphPage.h"
#include "objects/text/RDTabStop.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <array>
#include <memory>

class FontManager;
class RDFieldDefinition;
class RDFieldFormat;
class RDFontColour;
class RDReportDocument;
class RDReportObject;
class VTextEditor;

class VTextFormatSheet : public CSPropertySheet {
    DECLARE_DYNAMIC(VTextFormatSheet)
public:
    static constexpr UINT CaptionId = 17008;
    // Start pages.
    static constexpr UINT FontStartPage = 0;
    static constexpr UINT ParagraphStartPage = 1;

    // Reads the editor's selection and gives the pages their values.
    VTextFormatSheet(UINT captionId, RDReportObject* textObject, RDReportDocument* document, VTextEditor* editor,
        CWnd* parent, UINT startPage);
    ~VTextFormatSheet() override;

    // The three change tests, all run; each takes its page's changes over.
    bool isAnythingChanged();
    // Writes what was taken over into the editor.
    void apply();

    bool isFieldMode() const { return m_fieldMode; }
    bool isStringMode() const { return m_stringMode; }
    VTextFontPage& getFontPage() { return m_fontPage; }
    VTextParagraphPage& getParagraphPage() { return m_paragraphPage; }
    VTabPage& getTabPage() { return m_tabPage; }
    const FormatAttributeSet& getParagraphAttributes() const { return m_paragraphAttributes; }
    const RDTabStopList& getTabStops() const { return m_tabStops; }

private:
    // The six font formulas in the order of VTextFontPage::Formulas.
    using FontFormulaArray = std::array<RDFormulaFieldDefinition*, 6>;

    void prepare();
    void readSelection();
    bool createSample();
    bool isFontChanged();
    bool isParagraphChanged();
    bool isTabsChanged();
    void releaseFormulas();
    FontManager* fontManager() const;
    HDC printerDC() const;

    VTextEditor* m_editor;
    RDReportDocument* m_document;
    bool m_fieldMode = false;
    RDFieldDefinition* m_fieldDefinition = nullptr;
    std::unique_ptr<RDFieldFormat> m_fieldFormat;
    std::unique_ptr<RDFontColour> m_fieldFontColour;
    bool m_stringMode = false;
    VTextFontPage m_fontPage;
    uint32_t m_colour = TextFontValues::MixedColour;
    CSFontDescription m_fontDescription;
    int32_t m_characterSpacing = TextFontValues::MixedSpacing;
    FontFormulaArray m_fontFormulas{};
    VTextParagraphPage m_paragraphPage;
    FormatAttributeSet m_paragraphAttributes;
    int32_t m_textInterpretation = 0;
    RDFormulaFieldDefinition* m_interpretationFormula = nullptr;
    RDFormulaFieldDefinition* m_readingOrderFormula = nullptr;
    std::unique_ptr<ReportObjectSample> m_sample;
    RDReportObject* m_textObject;
    VTabPage m_tabPage;
    RDTabStopList m_tabStops;
};
