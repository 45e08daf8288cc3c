#include "designer/format/VDDListBox.h"

#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VDDListBox, CSDDListBox)

POINT VDDListBox::screenPoint(LPARAM lParam) const
{
    POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
    ::ClientToScreen(m_hWnd, &point);
    return point;
}

int VDDListBox::rowAtScreenPoint(POINT point) const
{
    ::ScreenToClient(m_hWnd, &point);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    return PtInRect(&client, point) ? pointToIndex(point.y) : -1;
}

bool VDDListBox::isOverList(POINT point) const
{
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    return PtInRect(&window, point) != FALSE;
}

void VDDListBox::startDrag()
{
    if (!m_dragEnabled)
        return;
    m_dragStart = m_pressPoint;
    ::ClientToScreen(m_hWnd, &m_dragStart);
    m_dragging = true;
    SetCapture(m_hWnd);
}

BOOL VDDListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!m_dragging)
        return CSDDListBox::OnWndMsg(message, wParam, lParam, result);
    HWND parent = ::GetParent(m_hWnd);
    switch (message) {
    case WM_MOUSEMOVE: {
        POINT point = screenPoint(lParam);
        if (parent)
            ::SendMessageW(parent, DragHitTestMessage, 0, reinterpret_cast<LPARAM>(&point));
        *result = 0;
        return TRUE;
    }
    case WM_LBUTTONUP: {
        POINT point = screenPoint(lParam);
        m_dragging = false;
        ReleaseCapture();
        if (parent)
            ::SendMessageW(parent, DropMessage, reinterpret_cast<WPARAM>(&m_dragStart),
                reinterpret_cast<LPARAM>(&point));
        *result = 0;
        return TRUE;
    }
    case WM_CANCELMODE:
        // The capture taken away ends the drag without a drop.
        m_dragging = false;
        break;
    default:
        break;
    }
    return CSDDListBox::OnWndMsg(message, wParam, lParam, result);
}
