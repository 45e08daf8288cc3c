#pragma once
// The Font page of the subreport sheet: the text font page without the
// character spacing and without formulas but the colour's, which it shows
// only when asked. The sheet sets the colour and the underline itself and
// reads whether it did.
#include "designer/format/VTextFontPage.h"

class VSubreportTextFontPage : public VTextFontPage {
    DECLARE_DYNAMIC(VSubreportTextFontPage)
public:
    // setFontDataNoFormulas with the spacing absent (0x80000000).
    void setSubreportFontData(ReportObjectSample* sample, RDFieldManager* fieldManager, FontManager* fontManager,
        HDC printerDC, uint32_t colour, bool showColourFormula, const CSFontDescription& description);
    // The colour, or the underline (description and box), set by the sheet; either marks the page touched.
    void setColourTouched(uint32_t colour);
    void setUnderlineTouched(bool underline);
    bool isTouched() const { return m_touched; }

    BOOL OnInitDialog() override;

protected:
    // Only the colour's, and only when asked.
    void enableFormulaButtons() override;

private:
    bool m_showColourFormula = false;
    bool m_touched = false;
};
