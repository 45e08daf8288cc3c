/*
 * Turns button calls into control messages and routes a reflected WM_DRAWITEM to the virtual
 * DrawItem, which a derived class overrides to paint.
 */
#include "platform/mfc/controls/CButton.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/OwnerDraw.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

void CButton::SetState(BOOL pushed)
{
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed));
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    SendMessage(BM_SETSTYLE, style, redraw);
}

UINT CButton::GetButtonStyle() const
{
    // The low word holds the button's own style bits, the high word the general window ones:
    // 0x50010003 gives 0x0003.
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::DrawItem(DRAWITEMSTRUCT*) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return TRUE;
}
