// Drawing a border onto a port's context: the background fill, the lines
// of each side (bands, cosmetic dashes and dots, or one rounded box) and
// the drop shadow, which runs through an open side.
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"

#include "foundation/drawing/CSPort.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/gdi/CGdiObject.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int32_t UnusedStyle = 5;

// The GDI hatch of fill styles 2 to 7.
constexpr int HatchOfFill[] = {HS_HORIZONTAL, HS_VERTICAL, HS_CROSS, HS_BDIAGONAL, HS_FDIAGONAL, HS_DIAGCROSS};

// One differing side, or a single zero corner dimension, is enough to have the border drawn side
// by side with square corners.
bool isRounded(const RDAdornmentTypeInstance& values)
{
    const int32_t style = values.getTopLineStyle();
    return values.getLeftLineStyle() == style && values.getRightLineStyle() == style
        && values.getBottomLineStyle() == style && style != UnusedStyle && values.getCornerWidth() != 0
        && values.getCornerHeight() != 0;
}

// The solid or hatched brush of a fill style in `colour`; false for a style
// that fills nothing or a brush that cannot be made.
bool makeFillBrush(CBrush& brush, int32_t fillStyle, uint32_t colour)
{
    if (fillStyle == RDAdornmentTypeInstance::SolidFill)
        return brush.CreateSolidBrush(colour) != 0;
    // Style 2 maps to entry 0 (HS_HORIZONTAL) and style 7 to entry 5 (HS_DIAGCROSS); the range
    // test keeps the index inside the six entries.
    if (fillStyle >= 2 && fillStyle <= 7)
        return brush.CreateHatchBrush(HatchOfFill[fillStyle - 2], colour) != 0;
    return false;
}

// The pens and the line-colour brush of one drawing, each made on first use
// and shared by the sides.
class BorderTools {
public:
    explicit BorderTools(uint32_t lineColour) : m_lineColour(lineColour) {}

    CBrush* lineBrush()
    {
        // The attempt is remembered apart from its result, so a brush that could not be made is
        // not tried again for every band.
        if (!m_brushTried) {
            m_brushTried = true;
            m_brushMade = m_brush.CreateSolidBrush(m_lineColour) != 0;
        }
        return m_brushMade ? &m_brush : nullptr;
    }
    CPen* cosmeticPen(int32_t style)
    {
        const bool dashed = style == RDAdornmentTypeInstance::DashLine;
        // Three states: empty is not tried yet, false is tried and failed, true is ready. Any
        // style but DashLine gets the dotted pen.
        std::optional<bool>& made = dashed ? m_dashMade : m_dotMade;
        CPen& pen = dashed ? m_dash : m_dot;
        if (!made)
            made = pen.CreatePen(dashed ? PS_DASH : PS_DOT, 1, m_lineColour) != 0;
        return *made ? &pen : nullptr;
    }

private:
    uint32_t m_lineColour;
    CBrush m_brush;
    bool m_brushTried = false;
    bool m_brushMade = false;
    CPen m_dash;
    CPen m_dot;
    std::optional<bool> m_dashMade;
    std::optional<bool> m_dotMade;
};

void fillBand(CDC& dc, BorderTools& tools, const RECT& band)
{
    if (band.left >= band.right || band.top >= band.bottom)
        return;
    // FillRect leaves out the right and bottom edges, so a band from 10 to 12 covers units 10 and
    // 11.
    if (CBrush* brush = tools.lineBrush())
        dc.FillRect(&band, brush);
}

enum class Side { Top, Right, Bottom, Left };

// The band of thickness w along one edge of `edge`.
RECT bandAlong(const RECT& edge, Side side, SIZE w)
{
    // Bands lie inside the edge and overlap at the corners, which does not show because one solid
    // brush paints them all. For edge {0, 0, 100, 50} and w {2, 2} the top band is {0, 0, 100, 2}
    // and the right band {98, 0, 100, 50}.
    switch (side) {
    case Side::Top:
        return {edge.left, edge.top, edge.right, edge.top + w.cy};
    case Side::Right:
        return {edge.right - w.cx, edge.top, edge.right, edge.bottom};
    case Side::Bottom:
        return {edge.left, edge.bottom - w.cy, edge.right, edge.bottom};
    case Side::Left:
        return {edge.left, edge.top, edge.left + w.cx, edge.bottom};
    }
    return {};
}

void drawCosmeticSide(CDC& dc, CPen* pen, const RECT& b, Side side)
{
    if (!pen)
        return;
    CPen* previous = dc.SelectObject(pen);
    // Keeps the gaps between dashes and dots from being painted in the background colour.
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    switch (side) {
    case Side::Top:
        dc.MoveTo(b.left, b.top);
        dc.LineTo(b.right, b.top);
        break;
    case Side::Right:
        // The right edge is exclusive, so with b.right 100 the line sits at 99. LineTo omits its
        // end point: the bottom line stops short of b.left, where the left line starts, and the
        // left line stops short of b.top, where the top line starts.
        dc.MoveTo(b.right - 1, b.top);
        dc.LineTo(b.right - 1, b.bottom);
        break;
    case Side::Bottom:
        dc.MoveTo(b.right - 1, b.bottom - 1);
        dc.LineTo(b.left, b.bottom - 1);
        break;
    case Side::Left:
        dc.MoveTo(b.left, b.bottom - 1);
        dc.LineTo(b.left, b.top);
        break;
    }
    dc.SetBkMode(previousMode);
    // The pen belongs to BorderTools and must not stay selected when that object deletes it.
    dc.SelectObject(previous);
}

} // namespace

void RDAdornmentTypeInstance::drawBorder(const RECT& rect, CSPort& port, uint32_t borderOverride,
    uint32_t backOverride) const
{
    RDAdornmentTypeInstance values;
    values.mergeFrom(*this);
    const bool rounded = isRounded(values);

    BorderRects rects = computeBorderRects(rect, port);
    const RECT& r = rects.content;
    const RECT& a = rects.singleLineEdge;
    // A copy, unlike its neighbours, because inside mode replaces it before the shadow is drawn.
    RECT b = rects.outerEdge;
    const SIZE s = rects.shadowOffset;
    const SIZE corner = port.scalePoint(SIZE{values.m_cornerWidth, values.m_cornerHeight});
    SIZE w = port.scalePoint(SIZE{m_lineThickness, m_lineThickness});
    // A thin line that scales to 0 is still drawn one unit thick.
    w.cx = std::max<LONG>(w.cx, 1);
    w.cy = std::max<LONG>(w.cy, 1);

    CDC* dc = port.getDC();
    if (!dc)
        return;
    const COLORREF background = dc->GetBkColor();

    uint32_t lineColour = values.m_borderColor;
    uint32_t fillColour = values.m_backColor;
    // backOverride counts only together with a border override. If it is NoColor then, the
    // rectangular fill below is dropped.
    if (borderOverride != NoColor) {
        lineColour = borderOverride;
        fillColour = backOverride;
    }
    BorderTools tools(lineColour);

    // A rounded box is left out because RoundRect fills its own interior; a rectangle would show
    // outside the round corners.
    if (fillColour != NoColor && m_fillStyle != NoFill && !rounded) {
        CBrush fill;
        if (makeFillBrush(fill, m_fillStyle, fillColour))
            dc->FillRect(&r, &fill);
    }

    const int32_t top = values.m_topLineStyle;
    const bool filledBackground = values.m_backColor != NoColor && values.m_fillStyle != NoFill;
    // Content smaller than one line thickness has no room for separate sides, so all of it is
    // filled in the line colour whatever the side styles. Content 3 wide with w.cx 5 takes this
    // path.
    if (values.m_borderMode == InsideMode && (r.right - r.left < w.cx || r.bottom - r.top < w.cy)) {
        fillBand(*dc, tools, r);
    } else if (rounded && (filledBackground || hasLine(top))) {
        CBrush fill;
        const bool hasFill = filledBackground && makeFillBrush(fill, values.m_fillStyle, fillColour);
        CPen pen;
        bool hasPen = false;
        // RoundRect outlines with the selected pen, so a box without a line gets a pen in the fill
        // colour and its outline blends in.
        if (!hasLine(top))
            hasPen = pen.CreatePen(PS_SOLID, 0, fillColour) != 0;
        else
            hasPen = pen.CreatePen(top == DashLine ? PS_DASH : top == DotLine ? PS_DOT : PS_SOLID, w.cy, lineColour) != 0;
        // Without a fill the null brush leaves the interior as it was.
        CGdiObject* previousBrush = hasFill ? dc->SelectObject(&fill) : dc->SelectStockObject(NULL_BRUSH);
        CPen* previousPen = hasPen ? dc->SelectObject(&pen) : nullptr;
        // A pen is centred on its outline, so the box moves in by half the thickness, rounded up,
        // to stay within b: w.cy 3 and w.cy 4 both give 2.
        const LONG h = (w.cy + 1) / 2;
        dc->RoundRect(b.left + h, b.top + h, b.right - h, b.bottom - h, corner.cx, corner.cy);
        // The old objects go back before `pen` and `fill` leave scope, since GDI objects should
        // not be deleted while selected.
        if (previousPen)
            dc->SelectObject(previousPen);
        if (previousBrush)
            dc->SelectObject(previousBrush);
    } else {
        const Side order[] = {Side::Top, Side::Right, Side::Bottom, Side::Left};
        for (Side side : order) {
            const int32_t style = side == Side::Top ? values.m_topLineStyle
                : side == Side::Right               ? values.m_rightLineStyle
                : side == Side::Bottom              ? values.m_bottomLineStyle
                                                    : values.m_leftLineStyle;
            const int32_t ownStyle = side == Side::Top ? m_topLineStyle
                : side == Side::Right                  ? m_rightLineStyle
                : side == Side::Bottom                 ? m_bottomLineStyle
                                                       : m_leftLineStyle;
            // Cosmetic pens are one unit wide, so wider dashes and dots become a solid band like a
            // single line: a width of 20 is still dashed, 21 is a band.
            if (style == SingleLine || ((style == DashLine || style == DotLine) && m_lineWidth > 20)) {
                fillBand(*dc, tools, bandAlong(b, side, w));
            } else if (style == DoubleLine) {
                // Two bands of equal thickness, on b and on a; the gap between them comes from
                // computeBorderRects.
                fillBand(*dc, tools, bandAlong(b, side, w));
                fillBand(*dc, tools, bandAlong(a, side, w));
            } else if (style == DashLine || style == DotLine) {
                drawCosmeticSide(*dc, tools.cosmeticPen(ownStyle), b, side);
            }
        }
    }

    // Here the shadow hangs from the content rectangle. The change waits until the sides, which
    // need the outer edge, are drawn.
    if (values.m_borderMode == InsideMode)
        b = r;
    CGdiObject* previousPen = dc->SelectStockObject(NULL_PEN);
    // A rounded box has no drop shadow.
    if (values.m_hasDropShadow && !rounded && tools.lineBrush()) {
        // An open side keeps the strip flush with b at that end. For b from 0 to 50 and s.cy 4 the
        // strip runs 4 to 54, with an open top 0 to 54, with an open bottom 4 to 50.
        const LONG shadowTop = values.m_topLineStyle == OpenSide ? b.top : b.top + s.cy;
        const LONG shadowBottom = values.m_bottomLineStyle == OpenSide ? b.bottom : b.bottom + s.cy;
        fillBand(*dc, tools, {b.right, shadowTop, b.right + s.cx, shadowBottom});
        // Starts s.cx in from the left to look offset, and overlaps the right strip in the corner,
        // where the same brush paints both.
        if (values.m_bottomLineStyle != OpenSide)
            fillBand(*dc, tools, {b.left + s.cx, b.bottom, b.right + s.cx, b.bottom + s.cy});
    }
    if (previousPen)
        dc->SelectObject(previousPen);
    dc->SetBkColor(background);
}
