/*
 * Lists the model's entries and ends with the one the user picks. OnInitDialog fills the list box,
 * OnCmdMsg leads a double-click, OK and the expert button to commit, and commit passes the
 * selected index to the model before closing. updateOk ties the OK button to the selection.
 */
#include "designer/formula/VNewFmtFormulaDialog.h"

#include "platform/controls/ListMessages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VNewFmtFormulaDialog, CSResizeDialog)

VNewFmtFormulaDialog::VNewFmtFormulaDialog(CWnd* parent, const RVReportTreeItemInfo* target,
    const CSStringArray& existingTitles)
    : CSResizeDialog(TemplateId, parent, TRUE, FALSE), m_model(target, existingTitles)
{
}

BOOL VNewFmtFormulaDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    addControl(AttributeList, 1, 1, 0, 0);
    addControl(IDOK, 0, 0, 1, 1);
    addControl(IDCANCEL, 0, 0, 1, 1);
    ::ShowWindow(::GetDlgItem(m_hWnd, UseExpertButton), SW_HIDE);
    HWND list = ::GetDlgItem(m_hWnd, AttributeList);
    for (const VNewFmtFormulaDialogModel::Entry& entry : m_model.getEntries()) {
        const LRESULT index = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.title.GetString()));
        // LB_ADDSTRING answers with a negative value on failure, and then there is no item to
        // attach the attribute to.
        if (index >= 0)
            ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(entry.attribute));
    }
    if (!m_model.getEntries().empty())
        ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the button has to be set by hand here.
    updateOk();
    ::SetFocus(list);
    // FALSE keeps the focus just given to the list; TRUE would let Windows set it to the default
    // control.
    return FALSE;
}

void VNewFmtFormulaDialog::updateOk()
{
    // Without a selection, as in an empty list, this is LB_ERR (-1) and OK is disabled.
    const LRESULT selected = ::SendMessageW(::GetDlgItem(m_hWnd, AttributeList), LB_GETCURSEL, 0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), selected >= 0);
}

void VNewFmtFormulaDialog::commit(bool useExpert)
{
    HWND list = ::GetDlgItem(m_hWnd, AttributeList);
    const LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    // The list keeps the model's order, so its index is the entry's.
    const bool chosen = selected >= 0 && m_model.commit(static_cast<int32_t>(selected), useExpert);
    // No selection, or an index the model refuses, closes the dialog as cancelled.
    EndDialog(chosen ? IDOK : IDCANCEL);
}

BOOL VNewFmtFormulaDialog::OnCmdMsg(UINT id, int code)
{
    if (static_cast<int>(id) == AttributeList) {
        if (code == LBN_DBLCLK) {
            commit(false);
            return TRUE;
        }
        if (code == LBN_SELCHANGE) {
            updateOk();
            return TRUE;
        }
    }
    if (code == BN_CLICKED && id == IDOK) {
        commit(false);
        return TRUE;
    }
    if (code == BN_CLICKED && static_cast<int>(id) == UseExpertButton) {
        commit(true);
        return TRUE;
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}
