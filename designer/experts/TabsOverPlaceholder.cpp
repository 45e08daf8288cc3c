/*
 * Takes the rectangle of the placeholder, hides it and creates a tab control of the same size as
 * the dialog's child, then sets its font and its place in the z-order.
 */
#include "designer/experts/TabsOverPlaceholder.h"

#include "platform/controls/TabControl.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

HWND CreateTabsOverPlaceholder(CWnd& dialog, int placeId, int tabsId)
{
    HWND place = dialog.GetDlgItem(placeId);
    if (!place)
        return nullptr;
    RECT rect{};
    ::GetWindowRect(place, &rect);
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    dialog.ScreenToClient(&rect);
    ::ShowWindow(place, SW_HIDE);
    HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, dialog.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(tabsId)), AfxGetInstanceHandle(), nullptr);
    if (!tabs)
        return nullptr;
    ::SendMessageW(tabs, WM_SETFONT, static_cast<WPARAM>(dialog.SendMessage(WM_GETFONT)), FALSE);
    ::SetWindowPos(tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return tabs;
}
