/*
 * Works out the geometry, hit testing and drag drawing of a rectangle with eight handles. Handle
 * numbers tie the parts together: they index the place and mirror tables, name bits in
 * GetHandleMask and select the edges in GetModifyPointers. Drawing relies on inversion, where the
 * same frame drawn twice with the same brush restores the picture, so m_rectLast and m_sizeLast
 * carry the frame on screen from one DrawTrackerRect call to the next. A dragging loop sets
 * m_bErase and m_bFinalErase to choose between drawing and taking away.
 */
#include "platform/mfc/windows/CRectTracker.h"

#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Where each handle sits across and down the rectangle: 0 the left or top
// edge, 1 the right or bottom, 2 the middle.
struct RectTrackerHandlePlace {
    int across;
    int down;
};
// Indexed by handle number: entry 5, the right handle, is {1, 2}, the right edge at middle height.
constexpr RectTrackerHandlePlace rectTrackerPlaces[8] = {
    {0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {1, 2}, {2, 1}, {0, 2},
};

// The handle the mirrored one is: left and right swapped, or top and bottom.
constexpr int rectTrackerAcross[8] = {1, 0, 3, 2, 4, 7, 6, 5};
// Read like the table above: top-left (0) becomes bottom-left (3), while left and right (7 and 5)
// stay themselves.
constexpr int rectTrackerDown[8] = {3, 2, 1, 0, 6, 5, 4, 7};

void rectTrackerInvert(HDC dc, LONG left, LONG top, LONG right, LONG bottom)
{
    if (right > left && bottom > top)
        PatBlt(dc, left, top, right - left, bottom - top, PATINVERT);
}

// The frame of the rectangle `size` thick, inverted with the selected brush.
void rectTrackerInvertFrame(HDC dc, const RECT& rect, SIZE size)
{
    if (size.cx <= 0 || size.cy <= 0 || IsRectEmpty(&rect))
        return;
    rectTrackerInvert(dc, rect.left, rect.top, rect.right, rect.top + size.cy);
    rectTrackerInvert(dc, rect.left, rect.bottom - size.cy, rect.right, rect.bottom);
    // The side strips leave out the rows already covered by the top and bottom ones, because a
    // corner inverted twice would show no frame. For a rectangle from 0 to 10 and a border of 1,
    // they run from row 1 to row 9.
    rectTrackerInvert(dc, rect.left, rect.top + size.cy, rect.left + size.cx, rect.bottom - size.cy);
    rectTrackerInvert(dc, rect.right - size.cx, rect.top + size.cy, rect.right, rect.bottom - size.cy);
}

} // namespace

RECT NormalizedRect(const RECT& rect)
{
    RECT normal = rect;
    if (normal.left > normal.right)
        std::swap(normal.left, normal.right);
    if (normal.top > normal.bottom)
        std::swap(normal.top, normal.bottom);
    return normal;
}

CRectTracker::CRectTracker(const RECT* rect, UINT style) : m_nStyle(style)
{
    if (rect)
        m_rect = *rect;
}

void CRectTracker::AdjustRect(int handle, RECT* rect)
{
    // Unless it may turn inside out, the rectangle keeps its smallest size on the edges the handle moves.
    if (m_bAllowInvert || !rect || handle < 0 || handle == hitMiddle)
        return;
    // The pointers into m_rect serve only to tell which edges the handle moves; the values changed
    // are those of the caller's rectangle. The middle was turned away above because it yields the
    // left and top edges too, and a move must not resize.
    LONG* across = nullptr;
    LONG* down = nullptr;
    GetModifyPointers(handle, &across, &down, nullptr, nullptr);
    if (across == &m_rect.left)
        rect->left = std::min(rect->left, rect->right - m_sizeMin.cx);
    // With left 100, a smallest width of 20 and the right edge dragged to 95, the right edge
    // becomes 120; the edge opposite the handle stays put.
    if (across == &m_rect.right)
        rect->right = std::max(rect->right, rect->left + m_sizeMin.cx);
    if (down == &m_rect.top)
        rect->top = std::min(rect->top, rect->bottom - m_sizeMin.cy);
    if (down == &m_rect.bottom)
        rect->bottom = std::max(rect->bottom, rect->top + m_sizeMin.cy);
}

void CRectTracker::OnChangedRect(const RECT&) {}

UINT CRectTracker::GetHandleMask() const
{
    // Bits 0 to 3 are the corners, 4 and 6 the top and bottom handles, which depend on the width,
    // and 5 and 7 the right and left ones, which depend on the height. With a handle size of 4, a
    // width of 17 leaves 5 and shows top and bottom; 16 leaves 4 and does not.
    UINT mask = 0x0F;
    const int size = m_nHandleSize * 3;
    if (std::abs(m_rect.right - m_rect.left) - size > 4)
        mask |= 0x50;
    if (std::abs(m_rect.bottom - m_rect.top) - size > 4)
        mask |= 0xA0;
    return mask;
}

int CRectTracker::GetHandleSize(const RECT* rect) const
{
    const RECT& of = rect ? *rect : m_rect;
    int size = m_nHandleSize;
    // Two inside handles must fit along the shorter side: for a side of 6 and a size of 4, 8
    // exceeds 6 and the size becomes 3. Outside handles never shrink.
    if (!(m_nStyle & resizeOutside)) {
        const int shorter = static_cast<int>(std::min(std::abs(of.right - of.left), std::abs(of.bottom - of.top)));
        if (size * 2 > shorter)
            size = shorter / 2;
    }
    return size;
}

void CRectTracker::GetTrueRect(RECT* rect) const
{
    if (!rect)
        return;
    *rect = NormalizedRect(m_rect);
    // The margins add up: a handle size of 4 with a hatched border and a solid line grows the
    // rectangle by 3 + 1 = 4 on each side.
    int grow = 0;
    if (m_nStyle & (resizeOutside | hatchedBorder))
        grow += GetHandleSize() - 1;
    if (m_nStyle & (solidLine | dottedLine))
        ++grow;
    InflateRect(rect, grow, grow);
}

void CRectTracker::GetHandleRect(int handle, RECT* rect) const
{
    if (!rect || handle < 0 || handle > 7)
        return;
    RECT around = NormalizedRect(m_rect);
    if (m_nStyle & (solidLine | dottedLine))
        InflateRect(&around, 1, 1);
    const int size = GetHandleSize();
    const bool outside = (m_nStyle & resizeOutside) != 0;
    // Gives the low coordinate of a handle along one axis. Between 10 and 50 with size 4, the
    // middle handle starts at 28, the low one at 10 inside or 6 outside, and the high one at 46
    // inside or 50 outside.
    auto place = [&](int where, LONG low, LONG high) {
        if (where == 2)
            return (low + high) / 2 - size / 2;
        if (where == 0)
            return outside ? low - size : low;
        return outside ? high : high - size;
    };
    const RectTrackerHandlePlace& at = rectTrackerPlaces[handle];
    const LONG left = place(at.across, around.left, around.right);
    const LONG top = place(at.down, around.top, around.bottom);
    *rect = RECT{left, top, left + size, top + size};
}

int CRectTracker::hitTestHandles(POINT point) const
{
    RECT rect;
    GetTrueRect(&rect);
    if (!PtInRect(&rect, point))
        return hitNothing;
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const UINT mask = GetHandleMask();
        // Handles are tried in number order, so a corner wins over a side handle that overlaps it,
        // and handles left out of the mask cannot be hit.
        for (int i = 0; i < 8; ++i) {
            if (!(mask & (1u << i)))
                continue;
            GetHandleRect(i, &rect);
            if (PtInRect(&rect, point))
                return i;
        }
    }
    // Without a hatched border only the rectangle itself moves it.
    if (!(m_nStyle & hatchedBorder)) {
        // The true rectangle may also cover the space between outside handles; a point there that
        // is on no handle hits nothing.
        rect = NormalizedRect(m_rect);
        if (m_nStyle & (solidLine | dottedLine))
            InflateRect(&rect, 1, 1);
        if (!PtInRect(&rect, point))
            return hitNothing;
    }
    return hitMiddle;
}

int CRectTracker::HitTest(POINT point) const
{
    return hitTestHandles(point);
}

int CRectTracker::NormalizeHit(int handle) const
{
    if (handle < 0 || handle > 7)
        return handle;
    // The two swaps combine when the rectangle is inverted both ways: handle 0 becomes 1 across
    // and then 2 down, the opposite corner.
    if (m_rect.right < m_rect.left)
        handle = rectTrackerAcross[handle];
    if (m_rect.bottom < m_rect.top)
        handle = rectTrackerDown[handle];
    return handle;
}

// The pointers lead into m_rect itself, so writing through them changes the tracker. A side handle
// leaves the other axis null with value 0. The middle yields left and top only, so a caller moving
// the rectangle has to shift right and bottom as well. Each output may be null.
void CRectTracker::GetModifyPointers(int handle, LONG** x, LONG** y, LONG* xValue, LONG* yValue)
{
    LONG* across = nullptr;
    LONG* down = nullptr;
    switch (handle) {
    case hitTopLeft:
    case hitMiddle:
        across = &m_rect.left;
        down = &m_rect.top;
        break;
    case hitTopRight:
        across = &m_rect.right;
        down = &m_rect.top;
        break;
    case hitBottomRight:
        across = &m_rect.right;
        down = &m_rect.bottom;
        break;
    case hitBottomLeft:
        across = &m_rect.left;
        down = &m_rect.bottom;
        break;
    case hitTop:
        down = &m_rect.top;
        break;
    case hitRight:
        across = &m_rect.right;
        break;
    case hitBottom:
        down = &m_rect.bottom;
        break;
    case hitLeft:
        across = &m_rect.left;
        break;
    default:
        break;
    }
    if (x)
        *x = across;
    if (y)
        *y = down;
    if (xValue)
        *xValue = across ? *across : 0;
    if (yValue)
        *yValue = down ? *down : 0;
}

void CRectTracker::DrawDragFrame(CDC* dc, const RECT& rect, SIZE size, HBRUSH brush)
{
    HDC target = dc ? dc->GetSafeHdc() : nullptr;
    if (!target)
        return;
    HGDIOBJ previous = SelectObject(target, brush);
    // Inverting the remembered frame again removes it, which works only with the brush colour it
    // was drawn with. Before the first drawing m_sizeLast is 0 and nothing is removed.
    rectTrackerInvertFrame(target, m_rectLast, m_sizeLast);
    rectTrackerInvertFrame(target, rect, size);
    SelectObject(target, previous);
}

void CRectTracker::DrawTrackerRect(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd)
{
    drawTrackerRectWith(rect, clipWnd, dc, wnd, SIZE{1, 1}, RGB(128, 128, 128));
}

void CRectTracker::drawTrackerRectWith(const RECT* rect, CWnd* clipWnd, CDC* dc, CWnd* wnd, SIZE plainBorder,
                                       COLORREF colour)
{
    if (!rect)
        return;
    // The frame drawing skips a rectangle whose right is not beyond its left, so an inverted one
    // is put in order first.
    RECT drawn = NormalizedRect(*rect);
    // The rectangle is mapped as two points, its top-left and bottom-right corners.
    if (clipWnd && wnd)
        MapWindowPoints(wnd->m_hWnd, clipWnd->m_hWnd, reinterpret_cast<POINT*>(&drawn), 2);
    SIZE size{0, 0};
    if (!m_bFinalErase) {
        if (m_nStyle & hatchedBorder) {
            // The hatched border lies outside the rectangle: a handle size of 4 gives a border of
            // 3 and grows the rectangle by 3. At least 1 is kept for handles shrunk to nothing.
            size.cx = size.cy = std::max(1, GetHandleSize(&drawn) - 1);
            InflateRect(&drawn, size.cx, size.cy);
        } else {
            size = plainBorder;
        }
    }
    // On the final erase the size is still 0, so DrawDragFrame takes the last frame away and adds
    // none.
    if (m_bFinalErase || !m_bErase) {
        HBRUSH brush = CreateSolidBrush(colour);
        DrawDragFrame(dc, drawn, size, brush);
        DeleteObject(brush);
    }
    // After a final erase the remembered size is 0, so the next drag starts with no old frame to
    // remove.
    m_rectLast = drawn;
    m_sizeLast = size;
}
