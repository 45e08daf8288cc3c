/*
 * Creates a date and time picker window, attaches the object to it and passes values, limits and
 * colours as DTM_ messages sent straight to m_hWnd. The control holds the state, so the other
 * members are of use only once Create or another attachment has set the handle.
 */
#include "platform/mfc/controls/CDateTimeCtrl.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!parent || !parent->m_hWnd || m_hWnd)
        return FALSE;
    // The window class has to exist before CreateWindowExW can name it.
    RegisterDateTimePickerClass();
    HWND window = CreateWindowExW(0, WC_DATETIMEPICKW, u"", style | WS_CHILD, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    if (!window)
        return FALSE;
    // A window the object cannot attach to is destroyed, so a failed Create leaves none behind.
    if (SubclassWindow(window))
        return TRUE;
    ::DestroyWindow(window);
    return FALSE;
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME& time) const
{
    return static_cast<DWORD>(::SendMessageW(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)));
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME& time)
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)));
}

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME& minimum, const SYSTEMTIME& maximum)
{
    // The message reads an array with the minimum first; the two flags say that both entries
    // count.
    SYSTEMTIME limits[2] = {minimum, maximum};
    return static_cast<BOOL>(
        ::SendMessageW(m_hWnd, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits)));
}

DWORD CDateTimeCtrl::GetRange(SYSTEMTIME& minimum, SYSTEMTIME& maximum) const
{
    SYSTEMTIME limits[2];
    auto which = static_cast<DWORD>(::SendMessageW(m_hWnd, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(limits)));
    // Both are copied whatever the flags say; GDTR_MIN and GDTR_MAX in the result tell which one
    // is a real limit.
    minimum = limits[0];
    maximum = limits[1];
    return which;
}

BOOL CDateTimeCtrl::SetFormat(LPCWSTR picture)
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(picture)));
}

COLORREF CDateTimeCtrl::SetMonthCalColor(int part, COLORREF colour)
{
    return static_cast<COLORREF>(
        ::SendMessageW(m_hWnd, DTM_SETMCCOLOR, static_cast<WPARAM>(part), static_cast<LPARAM>(colour)));
}

COLORREF CDateTimeCtrl::GetMonthCalColor(int part) const
{
    return static_cast<COLORREF>(::SendMessageW(m_hWnd, DTM_GETMCCOLOR, static_cast<WPARAM>(part), 0));
}
