/*
 * Makes a pane window, keeps one child stretched over its client area and hands menu and command
 * messages to an owner window. createBar has to succeed first: it makes the window, attaches it
 * through SubclassWindow and only then runs onCreate. From then on OnWndMsg resizes the child on
 * WM_SIZE and passes menu traffic on by synchronous messages.
 */
#include "widgets/frames/CSECTreeControlBar.h"

#include "platform/controls/Notifications.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/WindowGeometry.h"
#include "widgets/frames/CSECDockBar.h"

IMPLEMENT_DYNAMIC(CSECTreeControlBar, CWnd)

namespace {

constexpr LPCWSTR treeControlBarClass = u"LumoraTreeControlBar";

POINT treeControlBarPoint(LPARAM lParam)
{
    // The casts through SHORT keep the sign: a low word of 0xFFF0 gives -16, not 65520, as for a
    // screen point left of the primary monitor.
    return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
}

} // namespace

CSECTreeControlBar::CSECTreeControlBar(CWnd* owner, UINT barId, CWnd* child)
    : m_pOwner(owner), m_nBarId(barId), m_pChild(child)
{
    if (owner)
        SetOwner(owner);
}

BOOL CSECTreeControlBar::createBar(LPCWSTR title)
{
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = treeControlBarClass;
    // From the second bar on this call fails because the class is registered already, and
    // CreateWindowExW below uses that class all the same.
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, treeControlBarClass, title ? title : u"", CSECTreeControlBarStyle, 0, 0,
                                  CSECTreeControlBarSize.cx, CSECTreeControlBarSize.cy,
                                  m_pOwner ? m_pOwner->m_hWnd : nullptr,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(m_nBarId)), nullptr, nullptr);
    if (!window || !SubclassWindow(window))
        return FALSE;
    m_dwBarExStyle = CSECTreeControlBarExStyle;
    if (m_pOwner)
        SetOwner(m_pOwner);
    onCreate();
    return TRUE;
}

void CSECTreeControlBar::onCreate()
{
    if (m_pChild)
        m_pChild->SetOwner(m_pOwner);
    recalcLayout();
}

void CSECTreeControlBar::recalcLayout()
{
    // Not an error: onCreate gets here before a child that is made later has its window, and
    // recalcLayout then has to be called again.
    if (!m_pChild || !m_pChild->m_hWnd || !m_hWnd)
        return;
    RECT inside;
    GetClientRect(&inside);
    SetWindowPos(m_pChild->m_hWnd, nullptr, inside.left, inside.top, inside.right - inside.left,
                 inside.bottom - inside.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CSECTreeControlBar::PreTranslateMessage(MSG* msg)
{
    if (IsBarEnterKey(*msg))
        return FALSE;
    return CWnd::PreTranslateMessage(msg);
}

void CSECTreeControlBar::onContextMenu(POINT point)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    // The owner must have filled the menu when the call returns, as the pop-up is a local object
    // and its items are counted next.
    HWND owner = m_pOwner ? m_pOwner->m_hWnd : ::GetParent(m_hWnd);
    ::SendMessageW(owner, CSECTreeControlBarContextMenuMessage, m_nBarId, reinterpret_cast<LPARAM>(&menu));
    // The bar is the menu's window, so WM_INITMENUPOPUP and WM_COMMAND come back to OnWndMsg,
    // which passes them to the owner.
    if (menu.GetMenuItemCount() > 0)
        TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
}

BOOL CSECTreeControlBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SIZE:
        recalcLayout();
        break;
    case WM_CLOSE:
        // Straight to the default handling, past the docking layer's own.
        *result = DefWindowProc(message, wParam, lParam);
        return TRUE;
    case WM_INITMENUPOPUP: {
        CMenu popup;
        popup.Attach(reinterpret_cast<HMENU>(wParam));
        ::SendMessageW(m_pOwner ? m_pOwner->m_hWnd : ::GetParent(m_hWnd), CSECTreeControlBarMenuPopupMessage,
                       reinterpret_cast<WPARAM>(&popup), LOWORD(static_cast<DWORD>(lParam)));
        // Without this the CMenu destructor would destroy a menu that is still opening.
        popup.Detach();
        *result = 0;
        return TRUE;
    }
    case WM_CONTEXTMENU:
        onContextMenu(treeControlBarPoint(lParam));
        *result = 0;
        return TRUE;
    // A menu command has an lParam of 0, so it passes the test below like a child's notification;
    // without an owner the base class handles it.
    case WM_COMMAND:
        // The context menu's commands, and the child's notifications, are the owner's.
        if (m_pOwner && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            *result = m_pOwner->SendMessage(WM_COMMAND, wParam, lParam);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
