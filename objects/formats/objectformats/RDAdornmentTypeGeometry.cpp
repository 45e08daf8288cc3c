// The geometry of a border: the gap offset, the outer rectangle in twips
// and the rectangles of the lines and shadow on a port.
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"

#include "foundation/drawing/CSPort.h"

#include <algorithm>

namespace {

// Rounding on a coarse port could make a thin line vanish, so a scaled size of 0 becomes 1. A line
// width of zero gives 1 as well; callers have to leave out sides without a line themselves.
SIZE scaledAtLeastOne(const CSPort& port, int32_t twips)
{
    SIZE size = port.scalePoint(SIZE{twips, twips});
    size.cx = std::max<LONG>(size.cx, 1);
    size.cy = std::max<LONG>(size.cy, 1);
    return size;
}

} // namespace

// Dashed and dotted lines take the room of a single one, and an unknown style takes none. With a
// line width of 20 a single line needs 20 twips and a double one 60.
int32_t RDAdornmentTypeInstance::getLineExtent(int32_t style) const
{
    switch (style) {
    case SingleLine:
    case DashLine:
    case DotLine:
        return m_singleLineExtent;
    case DoubleLine:
        return m_doubleLineExtent;
    default:
        return 0;
    }
}

// Moves only sides that have something to draw, outwards in outside mode and inwards in inside
// mode. With a gap of 20 and lines on both sides, 100 to 500 becomes 80 to 520 outside and 120 to
// 480 inside.
RECT RDAdornmentTypeInstance::offsetForGap(const RECT& rect) const
{
    RECT out = rect;
    if (m_gapEnabled == 0 || (m_borderMode != OutsideMode && m_borderMode != InsideMode))
        return out;
    const int32_t direction = m_borderMode == InsideMode ? -1 : 1;
    if (hasLine(m_leftLineStyle))
        out.left -= direction * m_gap;
    if (hasLine(m_topLineStyle))
        out.top -= direction * m_gap;
    // The shadow falls to the right and below, so these two sides move for it even without a line.
    if (hasLine(m_rightLineStyle) || m_hasDropShadow)
        out.right += direction * m_gap;
    if (hasLine(m_bottomLineStyle) || m_hasDropShadow)
        out.bottom += direction * m_gap;
    return out;
}

RECT RDAdornmentTypeInstance::getOuterRect(const RECT& rect) const
{
    RECT out = rect;
    if (m_borderMode == OutsideMode) {
        out = offsetForGap(rect);
        out.left -= getLineExtent(m_leftLineStyle);
        out.top -= getLineExtent(m_topLineStyle);
        out.right += getLineExtent(m_rightLineStyle);
        out.bottom += getLineExtent(m_bottomLineStyle);
    } else if (m_borderMode == OppositeMode) {
        // In opposite mode a side's line lies beyond the facing edge, so the left margin grows by
        // the right line's extent and the top by the bottom line's.
        out.left -= getLineExtent(m_rightLineStyle);
        out.top -= getLineExtent(m_bottomLineStyle);
        out.right += getLineExtent(m_leftLineStyle);
        out.bottom += getLineExtent(m_topLineStyle);
    }
    if (m_hasDropShadow) {
        out.right += ShadowSize;
        out.bottom += ShadowSize;
    }
    return out;
}

BorderRects RDAdornmentTypeInstance::computeBorderRects(const RECT& rect, const CSPort& port) const
{
    const SIZE s = scaledAtLeastOne(port, m_singleLineExtent);
    const SIZE d = scaledAtLeastOne(port, m_doubleLineExtent);
    BorderRects rects;
    // The gap is applied in twips before mapping, the line extents in port units afterwards, which
    // keeps their minimum of one.
    const RECT r = port.mapRect(offsetForGap(rect), false);
    rects.content = r;
    auto extentX = [&](int32_t style) -> LONG { return !hasLine(style) ? 0 : style == DoubleLine ? d.cx : s.cx; };
    auto extentY = [&](int32_t style) -> LONG { return !hasLine(style) ? 0 : style == DoubleLine ? d.cy : s.cy; };
    auto singleX = [&](int32_t style) -> LONG { return hasLine(style) ? s.cx : 0; };
    auto singleY = [&](int32_t style) -> LONG { return hasLine(style) ? s.cy : 0; };
    RECT& a = rects.singleLineEdge;
    RECT& b = rects.outerEdge;
    a = r;
    if (m_borderMode == OutsideMode) {
        // For a double line at r.left 100 with s.cx 2 and d.cx 6, the edges are 98 and 94; for a
        // single line both are 98.
        a = {r.left - singleX(m_leftLineStyle), r.top - singleY(m_topLineStyle), r.right + singleX(m_rightLineStyle),
            r.bottom + singleY(m_bottomLineStyle)};
        b = {r.left - extentX(m_leftLineStyle), r.top - extentY(m_topLineStyle), r.right + extentX(m_rightLineStyle),
            r.bottom + extentY(m_bottomLineStyle)};
    } else if (m_borderMode == InsideMode) {
        // Only the part beyond the first line moves inwards: the same double line gives 100 - 2 +
        // 6 = 104, while a single one stays at 100.
        b.left = r.left - singleX(m_leftLineStyle) + extentX(m_leftLineStyle);
        b.right = r.right - extentX(m_rightLineStyle) + singleX(m_rightLineStyle);
        b.top = r.top - singleY(m_topLineStyle) + extentY(m_topLineStyle);
        b.bottom = r.bottom - extentY(m_bottomLineStyle) + singleY(m_bottomLineStyle);
    } else {
        b = {r.left - extentX(m_rightLineStyle), r.top - extentY(m_bottomLineStyle), r.right + extentX(m_leftLineStyle),
            r.bottom + extentY(m_topLineStyle)};
    }
    rects.shadowOffset = port.scalePoint(SIZE{ShadowSize, ShadowSize});
    return rects;
}
