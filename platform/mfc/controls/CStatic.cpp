/*
 * Creates a "Static" child window and attaches the object to it, provided the parent has a window
 * and the object has none.
 */
#include "platform/mfc/controls/CStatic.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!parent || !parent->m_hWnd || m_hWnd)
        return FALSE;
    HWND window = CreateWindowExW(0, u"Static", text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    if (!window)
        return FALSE;
    // If attaching fails, the new window is destroyed so none is left over.
    if (SubclassWindow(window))
        return TRUE;
    ::DestroyWindow(window);
    return FALSE;
}
