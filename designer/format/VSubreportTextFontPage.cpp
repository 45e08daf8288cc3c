/*
 * Narrows the general text font page for subreport captions by hiding the spacing controls and the
 * formula buttons other than the colour's. The two setters let other code change colour and
 * underline, before or after the window exists, and record that in m_touched.
 */
#include "designer/format/VSubreportTextFontPage.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VSubreportTextFontPage, VTextFontPage)

void VSubreportTextFontPage::setSubreportFontData(ReportObjectSample* sample, RDFieldManager* fieldManager,
    FontManager* fontManager, HDC printerDC, uint32_t colour, bool showColourFormula,
    const CSFontDescription& description)
{
    // Stored first, so that enableFormulaButtons finds the right answer whenever it runs from here
    // on.
    m_showColourFormula = showColourFormula;
    setFontDataNoFormulas(sample, fieldManager, fontManager, printerDC, colour, description,
                          TextFontValues::MixedSpacing);
}

void VSubreportTextFontPage::setColourTouched(uint32_t colour)
{
    m_values.colour = colour;
    // Before the combo has a window only the stored value changes.
    if (m_colourCombo.m_hWnd)
        m_colourCombo.setColour(colour);
    m_touched = true;
}

void VSubreportTextFontPage::setUnderlineTouched(bool underline)
{
    m_values.setEffectState(CSFontDescription::Underline, underline ? TextFontValues::Checked : TextFontValues::Clear);
    if (m_hWnd)
        showEffect(UnderlineId, CSFontDescription::Underline);
    m_touched = true;
}

BOOL VSubreportTextFontPage::OnInitDialog()
{
    const BOOL focus = VTextFontPage::OnInitDialog();
    // Disabled as well as hidden, because a hidden dialog control can still be reached by its
    // keyboard mnemonic.
    for (int id : {SpacingGroupId, SpacingLabelId, SpacingId, SpacingUnitId}) {
        ::EnableWindow(GetDlgItem(id), FALSE);
        ::ShowWindow(GetDlgItem(id), SW_HIDE);
    }
    return focus;
}

void VSubreportTextFontPage::enableFormulaButtons()
{
    for (int row : {FaceFormula, StyleFormula, SizeFormula, StrikeOutFormula, UnderlineFormula}) {
        HWND button = GetDlgItem(Formulas[static_cast<size_t>(row)].buttonId);
        ::EnableWindow(button, FALSE);
        ::ShowWindow(button, SW_HIDE);
    }
    // A read-only state other than 0 leaves the colour button visible but disabled.
    HWND colour = GetDlgItem(Formulas[ColourFormula].buttonId);
    ::ShowWindow(colour, m_showColourFormula ? SW_SHOW : SW_HIDE);
    ::EnableWindow(colour, m_showColourFormula && getReadOnlyState() == 0);
}
