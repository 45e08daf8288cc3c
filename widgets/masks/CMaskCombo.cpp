/*
 * Connects the mask engine to a combo box by carrying out the engine's window operations on either
 * the combo box or its edit child. Style, read-only state and default key handling belong to the
 * child, while text, selection and clipboard requests go through the combo box. The child must be
 * attached before editing is possible. Clipboard messages the engine sends come back through
 * OnWndMsg, where password mode stops copy and cut.
 */
#include "widgets/masks/CMaskCombo.h"

#include "platform/controls/ComboBoxEdit.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/user/MessageBox.h"

IMPLEMENT_DYNAMIC(CMaskCombo, CComboBox)

CMaskCombo::CMaskCombo()
{
    m_edit.m_editOwner = this;
}

void CMaskCombo::setReadOnly(BOOL readOnly)
{
    m_edit.SetReadOnly(readOnly);
}

BOOL CMaskCombo::attachWindow()
{
    HWND child = ComboBoxEditOf(m_hWnd);
    // Fails when the combo box has no edit child or the child cannot be subclassed.
    return child && m_edit.SubclassWindow(child);
}

void CMaskCombo::setPasswordStyle(BOOL on)
{
    m_edit.ModifyStyle(on ? 0 : ES_PASSWORD, on ? ES_PASSWORD : 0);
}

void CMaskCombo::cut()
{
    SendMessage(WM_CUT);
}

void CMaskCombo::copy()
{
    SendMessage(WM_COPY);
}

void CMaskCombo::paste()
{
    SendMessage(WM_PASTE);
}

UINT CMaskCombo::defaultOnGetDlgCode()
{
    // The combo box's own answer, not its edit child's.
    return static_cast<UINT>(DefWindowProc(WM_GETDLGCODE, 0, 0));
}

void CMaskCombo::setWindowText(LPCWSTR text)
{
    // The search starts at the top of the list and matches by prefix, and a hit puts the whole
    // entry into the edit part. So the text must be set afterwards: "12" could otherwise end up as
    // "12:30".
    SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SetWindowText(text);
}

BOOL CMaskCombo::setLimitText(int32_t n)
{
    CMaskBase::setLimitText(n);
    LimitText(n);
    return TRUE;
}

void CMaskCombo::getSel(int& start, int& end)
{
    // Both ends come packed in one DWORD, 16 bits each.
    const DWORD selection = GetEditSel();
    start = LOWORD(selection);
    end = HIWORD(selection);
}

void CMaskCombo::setSel(int start, int end, BOOL)
{
    SetEditSel(start, end);
}

int CMaskCombo::messageBox(LPCWSTR text, LPCWSTR caption, UINT type)
{
    return MessageBoxW(m_hWnd, text, caption, type);
}

BOOL CMaskCombo::canEdit()
{
    // Before attachWindow has succeeded there is no child window, and the answer is no.
    return m_edit.m_hWnd && !(m_edit.GetStyle() & ES_READONLY);
}

BOOL CMaskCombo::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_CONTEXTMENU:
        *result = 0;
        return TRUE;
    case WM_MASK_REFORMAT: {
        // Without an approval callback the request is always granted.
        if (m_reformatApproval && !m_reformatApproval(m_approvalContext1, m_approvalContext2)) {
            *result = -1;
            return TRUE;
        }
        setText(GetWindowText());
        *result = 0;
        return TRUE;
    }
    case WM_COPY:
    case WM_CUT:
        if (isPasswordMode()) {
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CComboBox::OnWndMsg(message, wParam, lParam, result);
}
