#include "widgets/resize/CSCtrlItemState.h"

#include "platform/mfc/windows/CWnd.h"

IMPLEMENT_DYNAMIC(CSCtrlItemState, CObject)

HWND CSCtrlItemState::controlOf(HWND owner) const
{
    if (m_window)
        return IsWindow(m_window->m_hWnd) ? m_window->m_hWnd : nullptr;
    return owner ? ::GetDlgItem(owner, static_cast<int>(m_controlId)) : nullptr;
}

RECT CSCtrlItemState::anchoredRect(int dx, int dy) const
{
    // Each edge's offset is computed and truncated on its own, so that the
    // left edge moves by the same amount whatever the right edge does.
    const double x = static_cast<double>(dx);
    const double y = static_cast<double>(dy);
    return RECT{m_baseRect.left + static_cast<LONG>(m_moveXFactor * x),
                m_baseRect.top + static_cast<LONG>(m_moveYFactor * y),
                m_baseRect.right + static_cast<LONG>(m_widthFactor * x + m_moveXFactor * x),
                m_baseRect.bottom + static_cast<LONG>(m_heightFactor * y + m_moveYFactor * y)};
}
