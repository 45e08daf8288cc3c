#include "platform/mfc/windows/CFrameWnd.h"

#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {

// Whether the top-level window is owned by the frame, directly or through other owned windows.
bool frameWndOwns(HWND frame, HWND window)
{
    for (HWND owner = GetParent(window); owner; owner = GetParent(owner))
        if (owner == frame)
            return true;
    return false;
}

} // namespace

void CFrameWnd::BeginModalState()
{
    if (m_modalCount++ > 0 || !m_hWnd)
        return;
    m_disabled.clear();
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (window != m_hWnd && frameWndOwns(m_hWnd, window) && ::IsWindowEnabled(window))
            m_disabled.push_back(window);
    if (::IsWindowEnabled(m_hWnd))
        m_disabled.push_back(m_hWnd);
    for (HWND window : m_disabled)
        ::EnableWindow(window, FALSE);
}

void CFrameWnd::EndModalState()
{
    if (m_modalCount == 0 || --m_modalCount > 0)
        return;
    for (HWND window : m_disabled)
        if (IsWindow(window))
            ::EnableWindow(window, TRUE);
    m_disabled.clear();
}
