/*
 * Creates a tool tip popup, attaches the object to it and drives it with TTM_ messages; the
 * destructor destroys the window.
 */
#include "platform/mfc/controls/CToolTipCtrl.h"

#include "platform/controls/ToolTipControl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::~CToolTipCtrl()
{
    // The system destroys an owned popup together with its owner, so the window may be gone before
    // this object is.
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* owner, DWORD style)
{
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, 0, 0, 0, 0,
                               owner ? owner->m_hWnd : nullptr, nullptr, nullptr, nullptr);
    if (!tip)
        return FALSE;
    if (SubclassWindow(tip))
        return TRUE;
    ::DestroyWindow(tip);
    return FALSE;
}

void CToolTipCtrl::Activate(BOOL active)
{
    SendMessage(TTM_ACTIVATE, active ? TRUE : FALSE);
}

int CToolTipCtrl::SetMaxTipWidth(int width)
{
    return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
}

void CToolTipCtrl::RelayEvent(MSG* msg)
{
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
