/*
 * Connects the page's controls with m_model and with one section entry that the page points to but
 * does not own. A colour goes from the control into the model and reaches the entry in applyEntry,
 * while a formula is written to the entry's options at once. showValues brings the controls in
 * line with both.
 */
#include "designer/format/VBGColourPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/RVSectionInfo.h"
#include "designer/format/VFormatSectionSheet.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/sections/RDSectionOptions.h"

IMPLEMENT_DYNAMIC(VBGColourPage, CSPropertyPage)

VBGColourPage::VBGColourPage(VFormatSectionSheet& sheet) : CSPropertyPage(TemplateId), m_sheet(sheet)
{
}

// This may run before the page has a window: the model is filled, showValues returns at once, and
// OnInitDialog shows the values later.
void VBGColourPage::loadEntry(RVSectionInfo& entry)
{
    m_entry = &entry;
    m_model.loadEntry(entry);
    showValues();
}

void VBGColourPage::applyEntry(RVSectionInfo& entry)
{
    m_model.applyEntry(entry);
    // Loading again clears the modified flag, so a second apply without a new change writes
    // nothing.
    m_model.loadEntry(entry);
}

BOOL VBGColourPage::OnInitDialog()
{
    // Both controls are attached before showValues, which skips the picker colour and the formula
    // picture while they have no window.
    m_picker.SubclassDlgItem(VBGColourPageModel::ColourPicker, this);
    m_formulaButton.subclassDlgItem(VBGColourPageModel::FormulaButton, this);
    const BOOL focus = CSPropertyPage::OnInitDialog();
    showValues();
    return focus;
}

void VBGColourPage::showValues()
{
    if (!m_hWnd)
        return;
    ::SendMessageW(GetDlgItem(VBGColourPageModel::BackgroundBox), BM_SETCHECK,
        m_model.isChecked() ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(GetDlgItem(VBGColourPageModel::BackgroundBox), m_model.isEnabled());
    if (m_picker.m_hWnd)
        m_picker.setColour(m_model.getPickerColour());
    ::EnableWindow(GetDlgItem(VBGColourPageModel::ColourPicker), m_model.isPickerEnabled());
    ::EnableWindow(GetDlgItem(VBGColourPageModel::FormulaButton), m_model.isEnabled());
    if (m_entry && m_formulaButton.m_hWnd) {
        const RDFieldDefinitionInterface* formula =
            m_entry->getOptions().getConditionFormula(RDSectionOptions::BackColourFormula);
        (void)SetFormulaButtonBitmap(dynamic_cast<const RDFormulaFieldDefinition*>(formula), m_formulaButton, false);
    }
}

BOOL VBGColourPage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED && id == VBGColourPageModel::BackgroundBox) {
        // The model turns the check state into a colour, then showValues enables or disables the
        // picker and gives it that colour.
        m_model.setChecked(
            ::SendMessageW(GetDlgItem(VBGColourPageModel::BackgroundBox), BM_GETCHECK, 0, 0) == BST_CHECKED);
        showValues();
        return TRUE;
    }
    // Without an entry there are no options to edit, and the click goes on to the base class.
    if (code == BN_CLICKED && id == VBGColourPageModel::FormulaButton && m_entry) {
        RDSectionOptions& options = m_entry->getOptions();
        FormatFormulaRequest request;
        request.formula =
            dynamic_cast<RDFormulaFieldDefinition*>(options.getConditionFormula(RDSectionOptions::BackColourFormula));
        request.fieldManager = m_sheet.getFieldManager();
        request.owner = this;
        request.valueKind = VBGColourPageModel::BackgroundValueKind;
        request.attributeId = RDSectionOptions::BackColourFormula;
        if (RunFormulaWorkshop(request)) {
            RDFormulaFieldDefinition* formula = request.formula;
            // A formula with an empty text counts as none and removes the condition.
            options.setConditionFormula(formula && !formula->getFormulaText().IsEmpty() ? formula : nullptr,
                RDSectionOptions::BackColourFormula);
            // Released last, because the formula's text and pointer are still used in the call
            // above.
            if (formula)
                formula->releaseUse();
            // The entry is marked directly: the model's flag covers the colour alone, so
            // applyEntry would not report a formula change.
            m_entry->setModified(true);
            showValues();
        }
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}

BOOL VBGColourPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The message carries the colour in wParam and the control's id in lParam; one from another
    // control goes to the base class.
    if (message == WM_COLOUR_CHANGED && static_cast<int>(lParam) == VBGColourPageModel::ColourPicker) {
        m_model.chooseColour(static_cast<uint32_t>(wParam));
        *result = 0;
        return TRUE;
    }
    return CSPropertyPage::OnWndMsg(message, wParam, lParam, result);
}
