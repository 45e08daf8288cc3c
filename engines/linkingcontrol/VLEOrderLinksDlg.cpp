/*
 * Lets the user reorder links through a list and two buttons. List selections go into the model,
 * moves are made by the model, and the list is then refilled from it, so the model decides what is
 * shown. The model must outlive the dialog.
 */
#include "engines/linkingcontrol/VLEOrderLinksDlg.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

#include <utility>

VLEOrderLinksDlg::VLEOrderLinksDlg(VLEOrderLinks& order, CWnd* parent) : CDialog(TemplateId, parent), m_order(order)
{
}

BOOL VLEOrderLinksDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    showList();
    return result;
}

BOOL VLEOrderLinksDlg::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(LinkList) && code == LBN_SELCHANGE) {
        // With nothing selected the list answers LB_ERR, which is -1, and the model takes that as
        // no selection.
        m_order.select(static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, LinkList, LB_GETCURSEL, 0, 0)));
        showButtons();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == static_cast<UINT>(MoveUpButton) || id == static_cast<UINT>(MoveDownButton))) {
        if (id == static_cast<UINT>(MoveUpButton) ? m_order.moveUp() : m_order.moveDown())
            showList();
        return TRUE;
    }
    return CDialog::OnCmdMsg(id, code);
}

void VLEOrderLinksDlg::showList()
{
    (void)SendDlgItemMessageW(m_hWnd, LinkList, LB_RESETCONTENT, 0, 0);
    // A place in the list is used as a place in the model, so the list must keep the order in
    // which texts are added. Setting the selection by message sends no LBN_SELCHANGE, which is why
    // the buttons are updated here as well.
    for (const std::u16string& text : m_order.texts())
        (void)SendDlgItemMessageW(m_hWnd, LinkList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    (void)SendDlgItemMessageW(m_hWnd, LinkList, LB_SETCURSEL, static_cast<WPARAM>(m_order.selected()), 0);
    showButtons();
}

void VLEOrderLinksDlg::showButtons()
{
    const std::pair<int, bool> buttons[] = {{MoveUpButton, m_order.canMoveUp()}, {MoveDownButton, m_order.canMoveDown()}};
    for (const auto& [id, enabled] : buttons) {
        HWND button = GetDlgItem(id);
        // A button that moved its link to the end keeps no focus: the list takes it, as it does the keys.
        if (!enabled && ::GetFocus() == button)
            (void)::SetFocus(GetDlgItem(LinkList));
        (void)::EnableWindow(button, enabled ? TRUE : FALSE);
    }
}
