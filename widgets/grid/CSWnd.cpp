/*
 * Pairs a window handle with a flag that tells whether CreateEx made the window, which decides if
 * the destructor destroys it. CreateEx and Attach refuse while a handle is held, so neither drops
 * one window for another.
 */
#include "widgets/grid/CSWnd.h"

IMPLEMENT_DYNAMIC(CSWnd, CObject)

CSWnd::~CSWnd()
{
    if (m_owned && m_hWnd)
        ::DestroyWindow(m_hWnd);
}

BOOL CSWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
    HWND parent, UINT id)
{
    if (m_hWnd)
        return FALSE;
    // A child window's menu handle carries its id.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)) : nullptr;
    // The rectangle's edges become a size: left 10 and right 110 give a width of 100.
    m_hWnd = ::CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent, menu, nullptr, nullptr);
    m_owned = m_hWnd != nullptr;
    return m_hWnd ? TRUE : FALSE;
}

BOOL CSWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // An attached window is destroyed here too, unlike in the destructor.
    const BOOL destroyed = ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_owned = false;
    return destroyed;
}

BOOL CSWnd::Attach(HWND window)
{
    if (m_hWnd || !window)
        return FALSE;
    m_hWnd = window;
    m_owned = false;
    return TRUE;
}

HWND CSWnd::Detach()
{
    HWND window = m_hWnd;
    m_hWnd = nullptr;
    m_owned = false;
    return window;
}

LRESULT CSWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hWnd ? ::SendMessageW(m_hWnd, message, wParam, lParam) : 0;
}
