/*
 * Connects the check boxes and formula buttons of the page with its model. Values go from the
 * entry to the model in loadEntry, to the controls in showValues, back to the model click by click
 * in OnCmdMsg, and to the entry in applyEntry. The model's table of boxes drives the loops, and
 * the button objects are paired with its rows by position.
 */
#include "designer/format/VSectionOptionsPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/RVSectionInfo.h"
#include "designer/format/VFormatSectionSheet.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/sections/RDSectionOptions.h"

IMPLEMENT_DYNAMIC(VSectionOptionsPage, CSPropertyPage)

VSectionOptionsPage::VSectionOptionsPage(VFormatSectionSheet& sheet) : CSPropertyPage(TemplateId), m_sheet(sheet)
{
}

// May run before the page has a window: showValues then does nothing, and OnInitDialog shows the
// loaded values later.
void VSectionOptionsPage::loadEntry(RVSectionInfo& entry)
{
    m_model.loadEntry(entry, m_sheet.model());
    showValues();
}

void VSectionOptionsPage::applyEntry(RVSectionInfo& entry)
{
    m_model.applyEntry(entry, m_sheet.model());
    // Cleared only after the model has applied itself, because applyEntry passes the flag on to
    // the entry.
    m_model.setModified(false);
}

BOOL VSectionOptionsPage::OnInitDialog()
{
    // The n-th row with a formula button takes the n-th element: 16915 gets index 0 and 16989
    // index 7. showValues counts the same way, so both loops must skip the same rows.
    size_t next = 0;
    for (const VSectionOptionsPageModel::Box& box : VSectionOptionsPageModel::boxes())
        if (box.formulaButtonId && next < m_formulaButtons.size())
            m_formulaButtons[next++].subclassDlgItem(static_cast<UINT>(box.formulaButtonId), this);
    const BOOL focus = CSPropertyPage::OnInitDialog();
    showValues();
    return focus;
}

void VSectionOptionsPage::showValues()
{
    if (!m_hWnd || !m_model.getEntry())
        return;
    const RDSectionOptions& options = m_model.getEntry()->getOptions();
    size_t next = 0;
    for (const VSectionOptionsPageModel::Box& box : VSectionOptionsPageModel::boxes()) {
        HWND control = GetDlgItem(box.boxId);
        ::SendMessageW(control, BM_SETCHECK, m_model.getCheck(box.boxId) ? BST_CHECKED : BST_UNCHECKED, 0);
        ::ShowWindow(control, m_model.isShown(box.boxId) ? SW_SHOW : SW_HIDE);
        ::EnableWindow(control, m_model.isEnabled(box.boxId) ? TRUE : FALSE);
        if (!box.formulaButtonId || next >= m_formulaButtons.size())
            continue;
        // The index advances even when the button has no window, or the later buttons would get
        // the formulas of other rows.
        CSImageButton& button = m_formulaButtons[next++];
        if (button.m_hWnd)
            (void)SetFormulaButtonBitmap(
                dynamic_cast<const RDFormulaFieldDefinition*>(options.getConditionFormula(box.attributeId)), button,
                false);
        ::EnableWindow(GetDlgItem(box.formulaButtonId), m_model.isFormulaButtonEnabled(box.formulaButtonId));
    }
}

BOOL VSectionOptionsPage::OnCmdMsg(UINT id, int code)
{
    if (code != BN_CLICKED)
        return CSPropertyPage::OnCmdMsg(id, code);
    for (const VSectionOptionsPageModel::Box& box : VSectionOptionsPageModel::boxes()) {
        if (static_cast<UINT>(box.boxId) == id) {
            // The new state is read from the control, not worked out by flipping the model's
            // value, so the two cannot drift apart.
            m_model.setCheck(box.boxId, ::SendMessageW(GetDlgItem(box.boxId), BM_GETCHECK, 0, 0) == BST_CHECKED);
            // Multiple columns is a setting of the whole sheet, so the sheet hears of it at the
            // click and not only when the entry is applied.
            if (box.boxId == VSectionOptionsPageModel::MultipleColumnsBox)
                m_sheet.multipleColumnsChosen(m_model.getCheck(box.boxId) != 0);
            return TRUE;
        }
        if (box.formulaButtonId && static_cast<UINT>(box.formulaButtonId) == id) {
            if (m_model.editConditionFormula(box.attributeId, m_sheet.getFieldManager()))
                showValues();
            return TRUE;
        }
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}
