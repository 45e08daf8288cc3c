/*
 * Sorts the keys pressed in the combo or its edit field before they are dispatched. The parent is
 * looked up anew for each message, and whatever is not a WM_KEYDOWN under a format bar goes to the
 * toolbar combo unchanged.
 */
#include "widgets/fonts/CSFormatbarCombo.h"

#include "platform/controls/ListMessages.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(CSFormatbarCombo, CSToolbarCombo)

CSFormatBarKeys* CSFormatbarCombo::formatBar() const
{
    // A cross cast from the window object to the interface; null when the parent has no permanent
    // object or does not implement it.
    return dynamic_cast<CSFormatBarKeys*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

BOOL CSFormatbarCombo::PreTranslateMessage(MSG* msg)
{
    CSFormatBarKeys* bar = formatBar();
    if (msg->message != WM_KEYDOWN || !bar)
        return CSToolbarCombo::PreTranslateMessage(msg);
    switch (msg->wParam) {
    case VK_TAB:
        // A negative key state means Shift is down, so the search goes backwards.
        if (HWND next = GetNextDlgTabItem(::GetParent(m_hWnd), m_hWnd, GetKeyState(VK_SHIFT) < 0))
            ::SetFocus(next);
        return TRUE;
    case VK_RETURN:
        if (CWnd* target = bar->getFocusTarget())
            target->SetFocus();
        return TRUE;
    case VK_ESCAPE:
        bar->onEscape(bar->getFontDC());
        if (CWnd* target = bar->getFocusTarget())
            target->SetFocus();
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        // With Alt or Ctrl held, or the list already open, the arrow keeps its ordinary meaning in
        // the base class.
        if (GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_CONTROL) >= 0 && !SendMessage(CB_GETDROPPEDSTATE)) {
            SendMessage(CB_SHOWDROPDOWN, TRUE);
            return TRUE;
        }
        return CSToolbarCombo::PreTranslateMessage(msg);
    case VK_DELETE:
        return TRUE;
    default:
        return CSToolbarCombo::PreTranslateMessage(msg);
    }
}
