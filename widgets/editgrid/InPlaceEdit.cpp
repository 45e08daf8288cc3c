/*
 * Edits one cell's text between beginEdit and a single EndEdit notification. The finishing keys
 * only hand the focus to the parent; the WM_KILLFOCUS that follows builds the report, so a click
 * elsewhere ends the edit the same way. There m_cancelled decides between the initial and the
 * current text, and m_editing stops a second report.
 */
#include "widgets/editgrid/InPlaceEdit.h"

#include "platform/controls/Notifications.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/editgrid/TovrinGridCtrl.h"

IMPLEMENT_DYNAMIC(InPlaceEdit, CEdit)

namespace {

constexpr int editKeyF2 = 0x71;

} // namespace

void InPlaceEdit::beginEdit(const CString& initial, const CString& shown, int32_t row, int32_t column)
{
    m_row = static_cast<uint16_t>(row);
    m_column = static_cast<uint16_t>(column);
    m_initialText = initial;
    m_cancelled = false;
    m_editing = true;
    if (!m_hWnd)
        return;
    SetWindowText(shown.GetString());
    // Equal texts leave the caret where the control puts it; for initial "abc" and shown "x" it
    // goes to position 1, so typing continues after the x.
    if (shown != initial)
        SetSel(shown.GetLength(), shown.GetLength());
}

void InPlaceEdit::endEdit()
{
    if (const HWND parent = ::GetParent(m_hWnd))
        ::SetFocus(parent);
}

void InPlaceEdit::notifyEnd()
{
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent || !m_editing)
        return;
    // Cleared before the synchronous send, so a focus loss during the parent's handler returns at
    // the test above.
    m_editing = false;
    GridNotification notification;
    notification.header.hwndFrom = m_hWnd;
    notification.header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    notification.header.code = GridNotification::EndEdit;
    notification.row = m_row;
    notification.column = m_column;
    notification.text = m_cancelled ? m_initialText : GetWindowText();
    ::SendMessageW(parent, WM_NOTIFY, notification.header.idFrom, reinterpret_cast<LPARAM>(&notification));
}

BOOL InPlaceEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Enter and Esc end the edit here rather than the dialog.
        *result = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        return TRUE;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == editKeyF2 || wParam == VK_ESCAPE) {
            // Recorded before endEdit, since SetFocus delivers WM_KILLFOCUS before it returns and
            // notifyEnd reads the flag.
            if (wParam == VK_ESCAPE)
                m_cancelled = true;
            endEdit();
            *result = 0;
            return TRUE;
        }
        break;
    case WM_CHAR:
        // The characters of Enter and Esc are not typed into the text.
        if (wParam == u'\r' || wParam == 0x1B) {
            *result = 0;
            return TRUE;
        }
        break;
    case WM_KILLFOCUS:
        notifyEnd();
        break;
    default:
        break;
    }
    return CEdit::OnWndMsg(message, wParam, lParam, result);
}
