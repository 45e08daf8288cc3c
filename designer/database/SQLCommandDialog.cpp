/*
 * Shows the SQL text and the parameter list and turns the user's actions into calls on m_model,
 * which holds the data. After each change to the parameters the list box is rebuilt from the
 * model, so a list box index serves as a model index too. Typing updates the model's text and the
 * OK button at once. OnOK() and OnCancel() let the model settle which parameters go back to the
 * caller before the base class ends the dialog.
 */
#include "designer/database/SQLCommandDialog.h"

#include "designer/database/CSQLParameterDialog.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(SQLCommandDialog, CSResizeDialog)

SQLCommandDialog::SQLCommandDialog(CWnd* parent, int32_t mode, bool hideRepositoryOption)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_model(mode),
      m_hideRepositoryOption(hideRepositoryOption)
{
}

BOOL SQLCommandDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    if (m_model.getMode() == SQLCommandModel::ModifyMode || m_model.getMode() == SQLCommandModel::ViewMode) {
        CString caption;
        caption.LoadString(m_model.getMode() == SQLCommandModel::ModifyMode ? ModifyCaption : ViewCaption);
        ::SetWindowTextW(m_hWnd, caption.GetString());
    }
    ::SetWindowTextW(::GetDlgItem(m_hWnd, CommandEdit), m_model.getCommandText().GetString());
    // This switches off OK along with the other controls, so it has to come before the OK button
    // is set below: isOkEnabled() is always true in view mode and turns it on again.
    if (m_model.getMode() == SQLCommandModel::ViewMode)
        disableForViewing();
    if (m_hideRepositoryOption)
        ::ShowWindow(::GetDlgItem(m_hWnd, RepositoryCheck), SW_HIDE);
    (void)addControl(CommandEdit, 1, 1, 0, 0);
    (void)addControl(IDOK, 0, 0, 1, 1);
    (void)addControl(IDCANCEL, 0, 0, 1, 1);
    for (int id : {CreateButton, ModifyButton, RemoveButton})
        (void)addControl(id, 0, 0, 1, 0);
    (void)addControl(ParameterList, 0, 1, 1, 0);
    (void)addControl(ParameterGroup, 0, 1, 1, 0);
    (void)addControl(RepositoryCheck, 0, 0, 0, 1);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_model.isOkEnabled() ? TRUE : FALSE);
    // A failure to copy keeps what was copied; the dialog shows no message.
    (void)m_model.open();
    // The list can be filled only after open() has made the copies. With nothing selected, Modify
    // and Remove start disabled.
    fillList(-1);
    enableParameterButtons(false);
    return TRUE;
}

void SQLCommandDialog::disableForViewing()
{
    // Only controls that take part in tabbing are disabled; labels and the like keep their normal
    // look.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)
            ::EnableWindow(child, FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), TRUE);
    // Read-only rather than disabled, so that the text can still be scrolled, selected and copied.
    HWND edit = ::GetDlgItem(m_hWnd, CommandEdit);
    ::EnableWindow(edit, TRUE);
    ::SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
}

// Setting the selection by message sends no LBN_SELCHANGE, so the Modify and Remove buttons do not
// follow it; callers set them where needed. A `selected` of -1 clears the selection.
void SQLCommandDialog::fillList(int32_t selected)
{
    HWND list = ::GetDlgItem(m_hWnd, ParameterList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int32_t index = 0; index < m_model.getListedCount(); ++index)
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_model.getListed(index).name.GetString()));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int32_t SQLCommandDialog::selectedParameter() const
{
    const auto index = static_cast<int32_t>(::SendDlgItemMessageW(m_hWnd, ParameterList, LB_GETCURSEL, 0, 0));
    // LB_ERR, sent when nothing is selected, is -1 and fails the first test.
    return index >= 0 && index < m_model.getListedCount() ? index : -1;
}

void SQLCommandDialog::enableParameterButtons(bool enabled)
{
    for (int id : {ModifyButton, RemoveButton})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enabled ? TRUE : FALSE);
}

void SQLCommandDialog::onTextChanged()
{
    // The model may hold other line breaks than the edit shows, as its text is normalized and not
    // written back.
    m_model.setCommandText(CString(ControlText(::GetDlgItem(m_hWnd, CommandEdit)).c_str()));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), m_model.isOkEnabled() ? TRUE : FALSE);
}

void SQLCommandDialog::onCreate()
{
    CSQLParameter parameter;
    // The names in use go in before the dialog opens, so that it can refuse a duplicate.
    m_model.takenNames(parameter.m_takenNames, -1);
    CSQLParameterDialog dialog(parameter, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The new parameter is selected at its sorted place. When memory ran out the index is -1 and
    // nothing is selected.
    fillList(m_model.storeParameterDialog(parameter, -1));
}

void SQLCommandDialog::onModify()
{
    const int32_t index = selectedParameter();
    if (index < 0)
        return;
    CSQLParameter parameter;
    m_model.fillParameterDialog(index, parameter);
    CSQLParameterDialog dialog(parameter, this);
    if (dialog.DoModal() != IDOK) {
        fillList(index);
        return;
    }
    // A new name can move the parameter, so the returned index is selected and not the old one.
    fillList(m_model.storeParameterDialog(parameter, index));
    enableParameterButtons(false);
}

void SQLCommandDialog::onRemove()
{
    const int32_t index = selectedParameter();
    if (index < 0)
        return;
    m_model.removeListed(index);
    fillList(-1);
    enableParameterButtons(false);
}

void SQLCommandDialog::onInsertMark()
{
    const int32_t index = selectedParameter();
    if (index < 0)
        return;
    // With the caret after "WHERE y = " and a parameter named Year, the text becomes "WHERE y =
    // {?Year}". Selected text is replaced by the mark.
    const CString mark = m_model.markOf(index);
    ::SendDlgItemMessageW(m_hWnd, CommandEdit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(mark.GetString()));
    onTextChanged();
}

void SQLCommandDialog::onListFocus()
{
    if (m_model.getListedCount() == 0)
        return;
    // The first parameter is chosen when none is, so the buttons enabled below have one to act on.
    if (selectedParameter() < 0)
        ::SendDlgItemMessageW(m_hWnd, ParameterList, LB_SETCURSEL, 0, 0);
    enableParameterButtons(true);
}

BOOL SQLCommandDialog::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (control == CommandEdit && code == EN_CHANGE) {
        onTextChanged();
        return TRUE;
    }
    // A click on an item gives the list the focus as well.
    if (control == ParameterList && (code == LBN_SETFOCUS || code == LBN_SELCHANGE)) {
        onListFocus();
        return TRUE;
    }
    if (control == ParameterList && code == LBN_DBLCLK) {
        onInsertMark();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (control) {
        case CreateButton:
            onCreate();
            return TRUE;
        case ModifyButton:
            onModify();
            return TRUE;
        case RemoveButton:
            onRemove();
            return TRUE;
        default:
            break;
        }
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}

void SQLCommandDialog::OnOK()
{
    // The text is read before accept(), which looks in it for the parameter marks.
    m_model.setCommandText(CString(ControlText(::GetDlgItem(m_hWnd, CommandEdit)).c_str()));
    m_addToRepository = ::SendDlgItemMessageW(m_hWnd, RepositoryCheck, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    m_model.accept();
    CSResizeDialog::OnOK();
}

void SQLCommandDialog::OnCancel()
{
    // This settles the parameters only. The command text stays as last typed, so a caller must go
    // by DoModal's answer before using it.
    m_model.cancel();
    CSResizeDialog::OnCancel();
}
