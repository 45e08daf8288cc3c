/*
 * Shows a list of entries and gives the chosen index back through the caller's pointer.
 * ListDialogModel decides on the texts, the buttons and when OK is allowed, while the dialog moves
 * these to the controls and reports selections back. The index is written in OnOK alone, so Cancel
 * leaves the caller's value as it was.
 */
#include "designer/experts/ListDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(ListDialog, CSResizeDialog)

ListDialog::ListDialog(CWnd* parent, const RDFieldDefinition& field, const CSObArray& items, int16_t* selectedIndex,
    UINT templateId)
    : CSResizeDialog(templateId == 0 ? ListDialogModel::DefaultTemplateId : templateId, parent, TRUE, TRUE, u"", u""),
      m_model(field, items, selectedIndex ? *selectedIndex : -1, templateId), m_selectedIndex(selectedIndex)
{
}

BOOL ListDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    SetWindowText(m_model.getCaption().GetString());
    ::SetDlgItemTextW(m_hWnd, LabelId, m_model.getLabelText().GetString());
    // The list must be attached before transferSelection fills it through m_list.
    m_list.SubclassDlgItem(ListId, this);
    addControl(ListId, 1, 1, 0, 0);
    addControl(IDOK, 0, 0, 1, 1);
    if (m_model.hasCancelButton())
        addControl(IDCANCEL, 0, 0, 1, 1);
    if (m_model.getTemplateId() == ListDialogModel::DefaultTemplateId)
        addControl(HelpId, 0, 0, 1, 1);
    addControl(LabelId, 0, 0, 0, 0);
    transferSelection(false);
    m_list.SetTabStops(TabStop);
    m_list.SetFocus();
    // FALSE tells Windows that the focus has been set here; with TRUE it would move it to the
    // control of its own choice.
    return FALSE;
}

void ListDialog::transferSelection(bool save)
{
    if (save) {
        // Without a selection GetCurSel gives -1, and that is what is stored. A caller that passed
        // no pointer gets no index.
        if (m_selectedIndex)
            *m_selectedIndex = static_cast<int16_t>(m_list.GetCurSel());
        return;
    }
    m_list.ResetContent();
    for (const CString& entry : m_model.getEntries())
        m_list.AddString(entry.GetString());
    const int32_t selection = m_model.getInitialSelection();
    m_list.SetCurSel(selection);
    // Setting the selection from code sends no LBN_SELCHANGE, so the OK button has to be brought
    // into line here.
    enableOk(selection);
}

void ListDialog::enableOk(int32_t selection)
{
    if (const HWND ok = GetDlgItem(IDOK))
        ::EnableWindow(ok, m_model.isOkEnabled(selection) ? TRUE : FALSE);
}

void ListDialog::OnOK()
{
    // The selection is read before EndDialog, while the list is still there to be asked.
    transferSelection(true);
    EndDialog(IDOK);
}

BOOL ListDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(ListId) && code == LBN_SELCHANGE) {
        enableOk(m_list.GetCurSel());
        return TRUE;
    }
    if (id == static_cast<UINT>(ListId) && code == LBN_DBLCLK) {
        // The model may refuse the double click; it then counts as handled and the dialog stays
        // open.
        if (m_model.endsOnDoubleClick(m_list.GetCurSel())) {
            // The button is seen to be pressed before the dialog goes.
            const HWND ok = GetDlgItem(IDOK);
            ::SendMessageW(ok, BM_SETSTATE, TRUE, 0);
            ::SendMessageW(ok, BM_SETSTATE, FALSE, 0);
            OnOK();
        }
        return TRUE;
    }
    if (id == static_cast<UINT>(HelpId) && code == BN_CLICKED) {
        ::SendMessageW(m_hWnd, WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}
