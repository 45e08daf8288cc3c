/*
 * Shows one text in a resizable edit and hands it back through getHelpText once OK has copied it
 * from the control. The editable flag set at construction decides whether the edit accepts typing,
 * whether OK is there and whether the brush for the read-only field is created.
 */
#include "designer/formula/CustomFunctionHelpTextEditor.h"

#include "foundation/strings/CSString.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/MessageBox.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(CustomFunctionHelpTextEditor, CSResizeDialog)

CustomFunctionHelpTextEditor::CustomFunctionHelpTextEditor(const CString& helpText, const CString& functionName,
    bool editable, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, FALSE), m_helpText(helpText), m_functionName(functionName),
      m_editable(editable)
{
    m_nIDHelp = 0x20000 + TemplateId;
}

BOOL CustomFunctionHelpTextEditor::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    addControl(TextEdit, 1.0, 1.0, 0.0, 0.0);
    addControl(IDCANCEL, 0.0, 0.0, 1.0, 1.0);
    addControl(ID_HELP, 0.0, 0.0, 1.0, 1.0);
    // OK joins the resize layout only when editable; otherwise it is hidden further down.
    if (m_editable)
        addControl(IDOK, 0.0, 0.0, 1.0, 1.0);
    const HWND edit = GetDlgItem(TextEdit);
    ::SetWindowTextW(edit, m_helpText.GetString());
    ::SendMessageW(edit, EM_SETREADONLY, m_editable ? FALSE : TRUE, 0);
    CSString title;
    (void)title.formatResource(TitleText, {m_functionName});
    SetWindowText(title.GetString());
    if (!m_editable) {
        ::ShowWindow(GetDlgItem(IDOK), SW_HIDE);
        CString close;
        (void)close.LoadString(CloseText);
        ::SetWindowTextW(GetDlgItem(IDCANCEL), close.GetString());
        m_readOnlyBrush.create();
    }
    return TRUE;
}

void CustomFunctionHelpTextEditor::OnOK()
{
    // Read while the edit still exists, because the caller asks for the text after the dialog has
    // closed. Cancel leaves the text as it was passed in.
    m_helpText = CString(ControlText(GetDlgItem(TextEdit)));
    CSResizeDialog::OnOK();
}

BOOL CustomFunctionHelpTextEditor::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Windows sends WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT, for a read-only edit, so both are
    // tested.
    if ((message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC)
        && reinterpret_cast<HWND>(lParam) == GetDlgItem(TextEdit) && m_readOnlyBrush.answer(wParam, result))
        return TRUE;
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}
