#include "widgets/lists/CSUndoRedoListbox.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"

IMPLEMENT_DYNAMIC(CSUndoRedoListbox, CSListbox)

BOOL CSUndoRedoListbox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // The list's own click selection would undo the sweep.
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        buttonReleased();
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        if (GetCapture() != m_hWnd)
            break;
        sweepTo(POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                      static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))});
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return CSListbox::OnWndMsg(message, wParam, lParam, result);
}

void CSUndoRedoListbox::sweepTo(POINT point)
{
    RECT client;
    GetClientRect(&client);
    if (point.y < 0) {
        SendMessage(WM_VSCROLL, SB_LINEUP);
    } else {
        HWND dialog = ::GetParent(m_hWnd);
        RECT dialogClient;
        ::GetClientRect(dialog, &dialogClient);
        POINT inDialog = point;
        MapWindowPoints(m_hWnd, dialog, &inDialog, 1);
        if (!PtInRect(&dialogClient, inDialog)) {
            // Away from the drop-down nothing is taken.
            SelItemRange(FALSE, GetSelCount(), 0);
            postSelectionChange();
            return;
        }
        if (point.y >= client.bottom)
            SendMessage(WM_VSCROLL, SB_LINEDOWN);
    }
    BOOL outside = FALSE;
    auto item = static_cast<int>(ItemFromPoint(point, outside));
    if (outside)
        return;
    int selected = GetSelCount();
    if (item < selected - 1)
        SelItemRange(FALSE, item, selected - 1);
    if (item == 0)
        SetSel(0, TRUE);
    else
        SelItemRange(TRUE, 0, item);
    postSelectionChange();
}

void CSUndoRedoListbox::buttonReleased()
{
    if (m_bSkipButtonUp) {
        m_bSkipButtonUp = 0;
        return;
    }
    ReleaseCapture();
    ::EndDialog(::GetParent(m_hWnd), GetSelCount() > 0 ? IDOK : IDCANCEL);
}

void CSUndoRedoListbox::postSelectionChange()
{
    PostMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKELONG(static_cast<WORD>(GetDlgCtrlID()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(m_hWnd));
}
