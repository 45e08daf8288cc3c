/*
 * Disables a frame and its owned windows while a modal state lasts. Just the windows found enabled
 * are noted in m_disabled, so one that was disabled beforehand stays disabled at the end.
 */
#include "platform/mfc/windows/CFrameWnd.h"

#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {

// The pop-ups the window owns (made with it as their parent, without WS_CHILD), and theirs.
void frameWndOwnedWindows(HWND owner, std::vector<HWND>& owned)
{
    for (HWND window = GetWindow(owner, GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT))
        if (!(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
            owned.push_back(window);
            frameWndOwnedWindows(window, owned);
        }
}

} // namespace

void CFrameWnd::BeginModalState()
{
    // The count rises even when there is no window yet, so each Begin still needs its End.
    if (m_modalCount++ > 0 || !m_hWnd)
        return;
    m_disabled.clear();
    std::vector<HWND> owned;
    frameWndOwnedWindows(m_hWnd, owned);
    owned.push_back(m_hWnd);
    for (HWND window : owned)
        if (::IsWindowEnabled(window))
            m_disabled.push_back(window);
    for (HWND window : m_disabled)
        ::EnableWindow(window, FALSE);
}

void CFrameWnd::EndModalState()
{
    // A surplus End is ignored and cannot drive the count negative.
    if (m_modalCount == 0 || --m_modalCount > 0)
        return;
    // A noted window may have been destroyed in the meantime.
    for (HWND window : m_disabled)
        if (IsWindow(window))
            ::EnableWindow(window, TRUE);
    m_disabled.clear();
}
