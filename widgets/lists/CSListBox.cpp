/*
 * Gives an item whose text is cut off a tool tip with the whole text, laid over the item.
 * PreTranslateMessage makes the tip control on first use and relays messages to it; OnToolHitTest
 * describes the item under the mouse, and OnWndMsg answers the later request for its text through
 * answerTipText. Both rely on tipRect, which answers in screen coordinates and refuses an item
 * that needs no tip.
 */
#include "widgets/lists/CSListBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSListBox, CListBox)

namespace {

// The room a text rectangle keeps after the text.
constexpr int csListBoxTextMargin = 4;

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void csListBoxOffset(RECT* rect, LONG dx, LONG dy)
{
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
}

} // namespace

int CSListBox::itemFromPoint(int x, int y)
{
    RECT client;
    GetClientRect(&client);
    const POINT point{x, y};
    // An item's rectangle can reach past the client area, so the point has to lie in the client
    // area too.
    if (!PtInRect(&client, point))
        return -1;
    const int count = GetCount();
    for (int index = 0; index < count; ++index) {
        RECT item;
        if (GetItemRect(index, &item) != LB_ERR && PtInRect(&item, point))
            return index;
    }
    return -1;
}

int CSListBox::textWidth(const CString& text) const
{
    HDC dc = GetDC(m_hWnd);
    if (!dc)
        return 0;
    if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &extent);
    ReleaseDC(m_hWnd, dc);
    return extent.cx;
}

int CSListBox::getItemTextRect(int index, RECT* rect)
{
    const int answer = GetItemRect(index, rect);
    // Owner-drawn items keep their plain rectangle, which tipRect reads as needing no tip.
    if (answer == LB_ERR || (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        return answer;
    CString text;
    // An item 100 wide with a text of 130 becomes 134 wide; a text that fits leaves it alone.
    if (GetText(index, text) > 0)
        rect->right = std::max<LONG>(rect->right, rect->left + textWidth(text) + csListBoxTextMargin);
    return answer;
}

bool CSListBox::tipRect(int index, RECT* rect)
{
    if (index == -1)
        return false;
    RECT item;
    if (GetItemRect(index, &item) == LB_ERR || getItemTextRect(index, rect) == LB_ERR || sameRect(item, *rect))
        return false;
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(m_hWnd, SB_HORZ, &minimum, &maximum);
    if (maximum > minimum) {
        const auto extent = static_cast<LONG>(SendMessage(LB_GETHORIZONTALEXTENT));
        // With an extent of 300, a range of 0 to 200 and position 50, the rectangle moves 75 to
        // the left.
        csListBoxOffset(rect, -(extent * (GetScrollPos(m_hWnd, SB_HORZ) - minimum) / (maximum - minimum)), 0);
    }
    ClientToScreen(rect);
    const LONG screen = GetSystemMetrics(SM_CXFULLSCREEN);
    if (rect->right > screen)
        csListBoxOffset(rect, screen - rect->right, 0);
    // Checked last, so that a text wider than the screen shows its beginning: 100 to 1100 on a
    // screen of 800 becomes -200 to 800, then 0 to 1000.
    if (rect->left < 0)
        csListBoxOffset(rect, -rect->left, 0);
    return true;
}

INT_PTR CSListBox::OnToolHitTest(POINT point, TOOLINFOW* info)
{
    const int index = itemFromPoint(point.x, point.y);
    RECT rect;
    if (!info || !tipRect(index, &rect))
        return -1;
    // TOOLINFOW takes its rectangle in the client coordinates of hwnd.
    ScreenToClient(&rect);
    info->hwnd = m_hWnd;
    // The index comes back as idFrom when the tip asks for its text.
    info->uId = static_cast<UINT_PTR>(index);
    info->rect = rect;
    info->lpszText = LPSTR_TEXTCALLBACKW;
    info->uFlags = TTF_TRANSPARENT;
    return index;
}

CString CSListBox::getTipText(int index)
{
    CString text;
    GetText(index, text);
    return text;
}

BOOL CSListBox::answerTipText(NMHDR* header)
{
    const auto index = static_cast<int>(header->idFrom);
    RECT rect;
    if (m_tipControl.m_hWnd && tipRect(index, &rect)) {
        rect.top -= 2;
        rect.bottom += 2;
        csListBoxOffset(&rect, getTipTextOffset() - 1, 0);
        // The layer has no topmost band: the top of the z-order covers the item.
        ::SetWindowPos(m_tipControl.m_hWnd, HWND_TOP, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    const CString text = getTipText(index);
    // Held in a member because the tip control reads the pointer after this call returns;
    // make_unique fills the buffer with zeros, which end the string.
    m_tipText = std::make_unique<char16_t[]>(2 * (static_cast<size_t>(text.GetLength()) + 1));
    std::copy(text.GetString(), text.GetString() + text.GetLength(), m_tipText.get());
    if (header->code == TTN_NEEDTEXTW)
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = m_tipText.get();
    return TRUE;
}

BOOL CSListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && lParam) {
        if (CListBox::OnWndMsg(message, wParam, lParam, result))
            return TRUE;
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TTN_NEEDTEXTW || header->code == TTN_NEEDTEXTA) {
            *result = answerTipText(header);
            return TRUE;
        }
        // The base class has seen the notification above and must not get it twice.
        return FALSE;
    }
    if (message == WM_DESTROY && m_tipControl.m_hWnd)
        m_tipControl.DestroyWindow();
    return CListBox::OnWndMsg(message, wParam, lParam, result);
}

BOOL CSListBox::PreTranslateMessage(MSG* msg)
{
    // A creation that fails is tried again with the next message. The list's font makes the tip's
    // text match the item it covers.
    if (!m_tipControl.m_hWnd && m_tipControl.Create(this))
        m_tipControl.SetFont(GetFont(), FALSE);
    m_tipControl.relayEvent(this, msg);
    return CListBox::PreTranslateMessage(msg);
}
