#include "widgets/controls/CSStatic.h"

#include "foundation/drawing/GdiHelpers.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"

IMPLEMENT_DYNAMIC(CSStatic, CStatic)

CSStatic::CSStatic()
    : m_backgroundColour(GetSysColor(COLOR_BTNFACE))
{
    m_backgroundBrush.CreateSolidBrush(m_backgroundColour);
}

CSStatic::~CSStatic() = default;

void CSStatic::setFont(const LOGFONTW& twipsFont)
{
    LOGFONTW copy = twipsFont;
    copy.lfHeight = -twipsToScreenPixels(POINT{0, twipsFont.lfHeight}).y;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&copy);
    redraw();
}

void CSStatic::setTextColour(COLORREF colour)
{
    m_textColour = colour;
    redraw();
}

void CSStatic::redraw()
{
    if (m_hWnd)
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

HBRUSH CSStatic::ctlColor(CDC* dc, UINT)
{
    if (!dc)
        return m_backgroundBrush;
    HDC handle = dc->GetSafeHdc();
    // An empty font selects nothing: the context keeps its own.
    if (m_font.GetSafeHandle())
        SelectObject(handle, m_font.GetSafeHandle());
    SetBkColor(handle, m_backgroundColour);
    SetTextColor(handle, m_textColour);
    return m_backgroundBrush;
}

BOOL CSStatic::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_REFLECT_CTLCOLOR) {
        *result = reinterpret_cast<LRESULT>(
            ctlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), static_cast<UINT>(lParam)));
        return TRUE;
    }
    return CStatic::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* result)
{
    if (message < WM_CTLCOLORMSGBOX || message > WM_CTLCOLORSTATIC)
        return FALSE;
    *result = reinterpret_cast<LRESULT>(
        ctlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message - WM_CTLCOLORMSGBOX));
    return TRUE;
}
