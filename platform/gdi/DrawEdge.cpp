/*
 * Draws a rectangle's border as one-pixel strips of system colours, outer border first and inner
 * border inside it. DrawEdge looks up a colour pair for each border, draws the sides that the
 * flags name and shrinks a working copy of the rectangle after each border. What is left of that
 * copy is the area filled for BF_MIDDLE and returned for BF_ADJUST.
 */
#include "platform/gdi/DrawEdge.h"

#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/SystemColors.h"

#include <algorithm>

namespace {

struct EdgeBorderColours {
    int topLeft = -1; // a system colour; -1 draws nothing
    int bottomRight = -1;
};

EdgeBorderColours edgeOuterColours(UINT edge, UINT flags)
{
    // The tests run in order of precedence: mono beats flat, flat beats the raised and sunken
    // bits, and raised wins if both of those are set.
    if (flags & BF_MONO)
        return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
    if (flags & BF_FLAT)
        return {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
    if (edge & BDR_RAISEDOUTER)
        return {(flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    if (edge & BDR_SUNKENOUTER)
        return {(flags & BF_SOFT) ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    return {};
}

EdgeBorderColours edgeInnerColours(UINT edge, UINT flags)
{
    if (flags & BF_MONO)
        return {COLOR_WINDOW, COLOR_WINDOW};
    if (flags & BF_FLAT)
        return {COLOR_BTNFACE, COLOR_BTNFACE};
    if (edge & BDR_RAISEDINNER)
        return {(flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    if (edge & BDR_SUNKENINNER)
        return {(flags & BF_SOFT) ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    return {};
}

void edgeFillSpan(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int colour)
{
    // This is where the -1 of an absent border ends, along with spans that shrinking has left
    // empty or inverted.
    if (colour < 0 || right <= left || bottom <= top)
        return;
    RECT span{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    FillRect(dc, &span, brush);
    DeleteObject(brush);
}

// One border on the rectangle's outermost pixels: the top and left in one
// colour, the bottom and right (with the corners they share) in the other.
void edgeDrawBorder(HDC dc, const RECT& rect, const EdgeBorderColours& colours, UINT flags)
{
    // The top strip stops one pixel short of the right edge and the left strip one short of the
    // bottom, leaving those corners to the second colour. In a box 10 wide the top strip covers 9
    // pixels.
    if (flags & BF_TOP)
        edgeFillSpan(dc, rect.left, rect.top, rect.right - 1, rect.top + 1, colours.topLeft);
    if (flags & BF_LEFT)
        edgeFillSpan(dc, rect.left, rect.top, rect.left + 1, rect.bottom - 1, colours.topLeft);
    if (flags & BF_BOTTOM)
        edgeFillSpan(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom, colours.bottomRight);
    if (flags & BF_RIGHT)
        edgeFillSpan(dc, rect.right - 1, rect.top, rect.right, rect.bottom, colours.bottomRight);
}

// A diagonal through the rectangle, light for a line rising to the right
// and falling to the left, dark for the others, as light from the top left
// falls on such a slope.
void edgeDrawDiagonal(HDC dc, const RECT& rect, const EdgeBorderColours& colours, UINT flags)
{
    const bool rising = (flags & BF_DIAGONAL_ENDTOPRIGHT) == BF_DIAGONAL_ENDTOPRIGHT ||
                        (flags & BF_DIAGONAL_ENDBOTTOMLEFT) == BF_DIAGONAL_ENDBOTTOMLEFT;
    const int colour = rising ? colours.bottomRight : colours.topLeft;
    if (colour < 0)
        return;
    // The line runs at 45 degrees from the left edge, so the shorter side limits it: a 20 by 10
    // box gets 10 pixels and the right half stays empty.
    const int32_t steps = std::min(rect.right - rect.left, rect.bottom - rect.top);
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t y = rising ? rect.bottom - 1 - i : rect.top + i;
        SetPixelV(dc, rect.left + i, y, GetSysColor(colour));
    }
}

} // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    if (!dc || !rect)
        return FALSE;
    RECT inside = *rect;
    const EdgeBorderColours outer = edgeOuterColours(edge, flags);
    const EdgeBorderColours inner = edgeInnerColours(edge, flags);
    const bool hasOuter = (edge & BDR_OUTER) != 0;
    const bool hasInner = (edge & BDR_INNER) != 0;
    // A diagonal uses only the outer colours and returns here, so BF_MIDDLE and BF_ADJUST have no
    // effect with it.
    if (flags & BF_DIAGONAL) {
        if (hasOuter)
            edgeDrawDiagonal(dc, inside, outer, flags);
        return TRUE;
    }
    // Each border takes one pixel off the sides it is drawn on.
    auto shrink = [&](RECT& area) {
        area.left += (flags & BF_LEFT) ? 1 : 0;
        area.top += (flags & BF_TOP) ? 1 : 0;
        area.right -= (flags & BF_RIGHT) ? 1 : 0;
        area.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
    };
    // For {0, 0, 10, 10} with EDGE_RAISED and BF_RECT, the outer border takes rows and columns 0
    // and 9, the inner one 1 and 8, and inside ends as {2, 2, 8, 8}.
    if (hasOuter) {
        edgeDrawBorder(dc, inside, outer, flags);
        shrink(inside);
    }
    if (hasInner) {
        edgeDrawBorder(dc, inside, inner, flags);
        shrink(inside);
    }
    if (flags & BF_MIDDLE)
        edgeFillSpan(dc, inside.left, inside.top, inside.right, inside.bottom,
                 (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    if (flags & BF_ADJUST)
        *rect = inside;
    return TRUE;
}
