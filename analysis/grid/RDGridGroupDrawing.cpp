// The design-view sketch of a grid's rows and columns: bands and label
// areas in the group's colour, suppressed groups hatched, the heading and
// total label drawn by their own objects, and the lines between the label
// areas built from segments (a band of a line's width, or a one-pixel line
// for width 0) in the lines' own widths, styles and colours.
//
// lw(n) is the effective width of grid line n (0 while the grid lines are
// hidden); the view colour is the designer's suppressed-field text colour.
#include "analysis/grid/RDGridGroup.h"

#include "analysis/grid/GridDesignDrawing.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "analysis/grid/RDGridStyle.h"
#include "foundation/drawing/CSPort.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "report/objects/RDReportObject.h"

namespace {

// Hatch style 3: parallel lines rising from left to right.
constexpr int BackwardDiagonal = 3;

// The grid lines the label areas meet.
enum GridLine : int32_t {
    // The values are indices as well as names: they go unchanged into gridLineWidth and into the
    // style's getStyle, getColour and isOptionEntrySet. Changing one makes the drawing pick up
    // another line's width, pen style and colour.
    RowLabelVertical = 0,
    RowLabelHorizontal = 1,
    RowLabelsRight = 5,
    ColumnLabelVertical = 6,
    ColumnLabelHorizontal = 7,
    ColumnLabelsBottom = 9,
    CellVertical = 12,
    CellHorizontal = 13,
    GridBottom = 14,
    GridRight = 15,
};

// What a group of segments is drawn with.
struct SegmentTools {
    // Both tools are borrowed from the drawing method's locals, so a SegmentTools must not outlive
    // them. A segment uses the pen for width 0 and the brush for every other width, which means a
    // line's pen style shows only on one-pixel lines.
    CPen* pen;
    CBrush* brush;
};

// Puts the previously selected pen back before returning. The pen passed in is a local of the
// caller, and it must not still be selected in the port when it is destroyed.
void drawLine(CSPort& port, CPen& pen, POINT from, POINT to)
{
    CGdiObject* old = port.selectObject(&pen);
    port.moveTo(from);
    port.lineTo(to);
    if (old)
        port.selectObject(old);
}

// A vertical band `w` wide whose right edge is x, from y - a down to
// y + len (+ b when `through`); width 0 is a one-pixel line.
void segmentV(CSPort& port, const SegmentTools& tools, int32_t x, int32_t y, int32_t w, int32_t len, int32_t a,
    int32_t b, bool through)
{
    // For x 500, y 200, w 20, len 300, a 20 and b 20, a `through` segment fills (480, 180) to
    // (500, 520). Without `through` it ends at 500 and b plays no part.
    const int32_t bottom = y + len + (through ? b : 0);
    if (w == 0) {
        drawLine(port, *tools.pen, POINT{x, y - a}, POINT{x, bottom});
        return;
    }
    port.fillRect(RECT{x - w, y - a, x, bottom}, tools.brush);
}

// The same turned: a horizontal band `w` high whose bottom edge is y.
void segmentH(CSPort& port, const SegmentTools& tools, int32_t x, int32_t y, int32_t w, int32_t len, int32_t a,
    int32_t b, bool through)
{
    // The band lies above y just as a vertical one lies left of x, so a line occupies the gap
    // before the area it belongs to. Passing the crossing line's width as `a` starts the segment
    // that much earlier and closes the corner where the two meet.
    const int32_t right = x + len + (through ? b : 0);
    if (w == 0) {
        drawLine(port, *tools.pen, POINT{x - a, y}, POINT{right, y});
        return;
    }
    port.fillRect(RECT{x - a, y - w, right, y}, tools.brush);
}

// Hatching is decided before the colour, so a suppressed area is hatched even when the group has
// no colour or an override is given. Those two conditions only hold back the solid fill. An area
// with no extent in either direction draws nothing.
void fillArea(CSPort& port, const RECT& area, bool hatched, uint32_t colour, bool overrideGiven)
{
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    if (hatched) {
        CBrush hatch(BackwardDiagonal, GridViewColour());
        port.fillRect(area, &hatch);
        return;
    }
    if (colour == RDGridGroup::NoColour || overrideGiven)
        return;
    CBrush solid(colour);
    port.fillRect(area, &solid);
}

} // namespace

// The axes cross here: column 0 carries the grand totals of the rows, so the row grand total
// setting hides it, and row 0 follows the column grand total setting. A condition that suppresses
// its subtotal answers first and needs no definition; without a definition or style the group then
// counts as shown.
bool RDGridGroup::isSuppressedInView() const
{
    if (m_condition && m_condition->isSubtotalSuppressed())
        return true;
    const RDGridStyle* style = m_definition ? m_definition->getStyle() : nullptr;
    if (!style || !m_definition)
        return false;
    if (isColumn() && style->isRowGrandTotalSuppressed() && m_definition->indexOfColumn(this) == 0)
        return true;
    return isRow() && style->isColumnGrandTotalSuppressed() && m_definition->indexOfRow(this) == 0;
}

// A group without an owner is treated as outside a cross-tab, so position 0 is then the first one.
// The line drawing uses this to leave out the leading line of the outermost heading.
bool RDGridGroup::isFirstDisplayedGrouping() const
{
    const RDGridOwner* owner = getOwner();
    return m_displayPosition == (owner && owner->isCrossTabGrid() ? 1 : 0);
}

void RDGridGroup::fillBand(CSPort& port, int32_t dx, int32_t dy, bool overrideGiven) const
{
    if (!isCounted())
        return;
    // The offsets shift the grid's own coordinates into the port's: with dx 100, m_x 400 and
    // m_width 900 the band runs from 500 to 1400.
    const RECT band{dx + m_x, dy + m_y, dx + m_x + m_width, dy + m_y + m_height};
    fillArea(port, band, isSuppressedInView(), m_colour, overrideGiven);
}

void RDGridGroup::drawLabels(CSPort& port, int32_t dx, int32_t dy, uint32_t override) const
{
    RDGridOwner* owner = getOwner();
    const bool overrideGiven = override != NoOverride;
    const int32_t h = horizontalInset();
    const int32_t v = verticalInset();
    const RDGridStyle* style = m_definition ? m_definition->getStyle() : nullptr;
    const bool indented = style && style->indentRowLabels != 0;
    // The object needs a size of its own, and so does the stored total-label extent that the area
    // is computed from: the width for a row, the height for a column. If either is below 1,
    // neither the area nor the label is drawn.
    const bool labelShown = m_totalLabel && m_totalLabel->getWidth() >= 1 && m_totalLabel->getHeight() >= 1
        && (isRow() ? m_totalLabelWidth >= 1 : m_totalLabelHeight >= 1);
    if (labelShown) {
        // The object sits inside its area by the inset on each side. A row label at x 1000 with an
        // inset of 120 and m_totalLabelWidth 1440 gives an area from 880 that is 1440 + 240 = 1680
        // wide.
        const POINT q{m_totalLabel->getTopLeft().x - h + dx, m_totalLabel->getTopLeft().y - v + dy};
        // Along the label band the area takes the group's stored size, and in the other direction
        // the object's own size, so a row and a column swap the two sources.
        const int32_t width = isRow() ? m_totalLabelWidth + 2 * h : m_totalLabel->getWidth() + 2 * h;
        const int32_t height = isRow() ? m_totalLabel->getHeight() + 2 * v : m_totalLabelHeight + 2 * v;
        RECT area{q.x, q.y, q.x + width, q.y + height};
        const bool hatched = isSuppressedInView();
        // Outside a cross-tab the area reaches over the line before it (a
        // filled column label over two).
        const bool crossTab = owner && owner->isCrossTabGrid();
        if (!crossTab && isRow() && !indented)
            area.left -= gridLineWidth(RowLabelVertical);
        // With a line width of 20, a hatched column label starts 20 higher and a filled one 40
        // higher.
        if (!crossTab && isColumn())
            area.top -= gridLineWidth(ColumnLabelHorizontal) * (hatched ? 1 : 2);
        fillArea(port, area, hatched, m_colour, overrideGiven);
    }
    if (m_heading) {
        const POINT p{m_heading->getTopLeft().x - h + dx, m_heading->getTopLeft().y - v + dy};
        RECT area{p.x, p.y, p.x + m_heading->getWidth() + 2 * h, p.y + m_heading->getHeight() + 2 * v};
        // In the indented form the heading's area is the row's whole label area, not a box around
        // the object. It starts left of the band by the row heading width plus the line right of
        // the labels. The definition is known to exist here because `indented` needs its style,
        // and the cast relies on isRow().
        if (isRow() && indented) {
            const SIZE size = static_cast<const RDGridRow*>(this)->getLabelArea();
            const int32_t left = dx + m_x - (m_definition->getRowHeadingWidth() + gridLineWidth(RowLabelsRight));
            area = RECT{left, dy + m_y, left + size.cx, dy + m_y + size.cy};
        }
        // An indented row's heading area spans the row's height, so a suppressed subtotal hatches
        // it too; otherwise only a suppressed label does.
        const bool hatched = m_condition
            && (m_condition->isLabelSuppressed() || (isRow() && indented && m_condition->isSubtotalSuppressed()));
        fillArea(port, area, hatched, m_colour, overrideGiven);
    }
    // The areas are filled even without an owner, but the objects are drawn through it. Both fills
    // come before both objects so that no fill covers an object's text.
    if (!owner)
        return;
    // showsTotalLabel() holds back only the label object; its area has already been filled. The
    // text is laid out again before it is drawn.
    if (labelShown && showsTotalLabel()) {
        owner->relayoutText(m_totalLabel);
        static_cast<void>(owner->drawDesignObject(m_totalLabel, port, dx, dy, overrideGiven));
    }
    if (m_heading)
        static_cast<void>(owner->drawDesignObject(m_heading, port, dx, dy, overrideGiven));
}

void RDGridGroup::drawLabelLines(CSPort& port, int32_t dx, int32_t dy, uint32_t override) const
{
    // A style can only come from a definition, so this check also guards the direct uses of
    // m_definition below.
    const RDGridStyle* style = m_definition ? m_definition->getStyle() : nullptr;
    if (!style)
        return;
    const bool row = isRow();
    const int32_t horizontalLine = row ? RowLabelHorizontal : ColumnLabelHorizontal;
    const int32_t verticalLine = row ? RowLabelVertical : ColumnLabelVertical;
    // The separators between label areas take the width of the matching cell line, the same one
    // drawCellSeparator uses, so they continue the cell lines at equal thickness. Their style and
    // colour still come from the label line entries.
    const int32_t wH = gridLineWidth(row ? CellHorizontal : ColumnLabelHorizontal);
    const int32_t wV = gridLineWidth(row ? RowLabelVertical : CellVertical);
    // One option entry decides for both directions. The override's value is never used as a
    // colour: giving one merely switches both lines to the view colour.
    const bool own = style->isOptionEntrySet(row ? RowLabelVertical : ColumnLabelHorizontal) && override == NoOverride;
    const RDGridObjectFormattingOptions& lines = style->formattingOptions;
    const uint32_t horizontalColour = own ? lines.getColour(horizontalLine) : GridViewColour();
    const uint32_t verticalColour = own ? lines.getColour(verticalLine) : GridViewColour();
    CPen horizontalPen(GridLinePenStyle(lines.getStyle(horizontalLine)), 1, horizontalColour);
    CPen verticalPen(GridLinePenStyle(lines.getStyle(verticalLine)), 1, verticalColour);
    CBrush horizontalBrush(horizontalColour);
    CBrush verticalBrush(verticalColour);
    const SegmentTools hTools{&horizontalPen, &horizontalBrush};
    const SegmentTools vTools{&verticalPen, &verticalBrush};

    const RDGridOwner* owner = getOwner();
    const bool crossTab = owner && owner->isCrossTabGrid();
    // p is compared with L, the first group of the innermost dimension: smaller positions belong
    // to outer dimensions. With three dimensions `last` is 2; with none it stays 0 instead of
    // becoming -1.
    const int32_t p = m_displayPosition;
    const int32_t dimensions = row ? m_definition->getRowDimensionCount() : m_definition->getColumnDimensionCount();
    const int32_t last = dimensions > 0 ? dimensions - 1 : 0;
    const int32_t L = row ? m_definition->getFirstRowOfDimension(last) : m_definition->getFirstColumnOfDimension(last);
    const int32_t h = horizontalInset();
    const int32_t v = verticalInset();
    const bool hasHeading = m_heading != nullptr;
    const POINT P = hasHeading ? POINT{m_heading->getTopLeft().x - h + dx, m_heading->getTopLeft().y - v + dy}
                               : POINT{0, 0};
    const int32_t headingWidth = hasHeading ? m_heading->getWidth() + 2 * h : 0;
    const int32_t headingHeight = hasHeading ? m_heading->getHeight() + 2 * v : 0;
    const bool hasLabel = m_totalLabel != nullptr;
    const POINT Q = hasLabel ? POINT{m_totalLabel->getTopLeft().x - h + dx, m_totalLabel->getTopLeft().y - v + dy}
                             : POINT{0, 0};
    const int32_t labelWidth = getLabelObjectAreaWidth();
    const int32_t labelHeight = getLabelObjectAreaHeight();
    const bool totalsFirst = row ? style->isColumnTotalsOnTop() : style->isRowTotalsOnLeft();

    if (row) {
        const int32_t lw5 = gridLineWidth(RowLabelsRight);
        auto rw = [&](POINT a) { return a.x + m_totalLabelWidth + 2 * h == dx + m_x - lw5 ? lw5 : wV; };
        const bool labelHigh = hasLabel && m_totalLabel->getHeight() >= 1;
        if (style->indentRowLabels) {
            const int32_t rows = m_definition->countRows();
            // With 5 rows, L 2 and totals last, positions 0, 1 and 4 start inner and get no line
            // above them, while 2 and 3 do. With totals first, positions 0, 1 and 2 start inner,
            // and 3 and 4 get the line.
            const bool startsInner = p < L || (totalsFirst ? p == L : p == rows - 1);
            const bool endsInner = p < L || (totalsFirst ? p == rows - 1 : p == L);
            // Outer groups draw from their heading's area; groups of the last dimension draw from
            // the left edge of the row label area at the top of their own band.
            const POINT A = p < L ? P : POINT{dx + m_x - m_definition->getRowHeadingWidth() - lw5, dy + m_y};
            const int32_t a = startsInner ? 0 : wH;
            const int32_t b = endsInner ? gridLineWidth(GridBottom) : wH;
            if ((p < L && p != 0) || (p >= L && dimensions >= 2))
                segmentV(port, vTools, A.x, A.y, wV, headingHeight, a, b, false);
            if (!startsInner)
                segmentH(port, hTools, A.x, A.y, wH, m_definition->getRowHeadingWidth(), 0, lw5, false);
            return;
        }
        // Totals last: a heading past L has its left line carried on by wH, over the thickness of
        // the horizontal line that follows. Position 0 of a cross-tab, the grand total, gets no
        // line on the left of its label.
        if (!totalsFirst) {
            if (hasHeading && !isFirstDisplayedGrouping())
                segmentV(port, vTools, P.x, P.y, wV, headingHeight, 0, wH, p > L);
            if (labelHigh) {
                segmentH(port, hTools, Q.x, Q.y, wH, labelWidth, wV, rw(Q), false);
                if (crossTab && p != 0)
                    segmentV(port, vTools, Q.x, Q.y, wV, labelHeight, 0, wH, false);
            }
            return;
        }
        // Totals first: the horizontal line now lies above the inner headings, so their left line
        // starts wH earlier to cover the corner.
        if (hasHeading && !isFirstDisplayedGrouping())
            segmentV(port, vTools, P.x, P.y, wV, headingHeight, p > L ? wH : 0, gridLineWidth(GridBottom), false);
        if (hasHeading && (crossTab || p > L))
            segmentH(port, hTools, P.x, P.y, wH, headingWidth, 0, rw(P), false);
        if (labelHigh && p > L) {
            segmentH(port, hTools, Q.x, Q.y, wH, labelWidth, wV, rw(Q), false);
            if (crossTab)
                segmentV(port, vTools, Q.x, Q.y, wV, labelHeight, wH, wH, true);
        }
        return;
    }
    const int32_t lw9 = gridLineWidth(ColumnLabelsBottom);
    auto b9 = [&](POINT a) { return a.y == dy + m_y - lw9 ? lw9 : wH; };
    const bool labelWide = hasLabel && m_totalLabel->getWidth() >= 1;
    // The column form mirrors the row form with the directions exchanged. An inner heading's top
    // line runs on by wV to reach the next area: from x 2000 with a width of 1000 and wV 20 it
    // ends at 3020.
    if (!totalsFirst) {
        if (hasHeading && !isFirstDisplayedGrouping()) {
            if (p > L)
                segmentH(port, hTools, P.x, P.y, wH, headingWidth, 0, wV, true);
            else
                segmentH(port, hTools, P.x, P.y, wH, headingWidth, 0, gridLineWidth(GridRight), false);
        }
        if (labelWide && p >= L) {
            if (crossTab && p != 0)
                segmentH(port, hTools, Q.x, Q.y, wH, labelWidth, 0, wV, false);
            segmentV(port, vTools, Q.x, Q.y, wV, labelHeight, 0, b9(Q), false);
        }
        return;
    }
    if (hasHeading && !isFirstDisplayedGrouping())
        segmentH(port, hTools, P.x, P.y, wH, headingWidth, p > L ? wV : 0, b9(P), false);
    // The vertical line starts wH higher to join the heading's top line, except for the first
    // displayed grouping, which has no top line to join.
    if (hasHeading && p > L)
        segmentV(port, vTools, P.x, P.y, wV, headingHeight, isFirstDisplayedGrouping() ? 0 : wH, b9(P), false);
    if (labelWide && crossTab && p != 0)
        segmentH(port, hTools, Q.x, Q.y, wH, headingWidth, 0, wV, false);
    if (labelWide && p > L)
        segmentV(port, vTools, Q.x, Q.y, wV, labelHeight, wH, b9(Q), false);
}

// The line lies outside the band, before its leading edge: for a row at y 600 and a line width of
// 20 it fills 580 to 600. A group without cells has nothing to separate and draws none.
void RDGridGroup::drawCellSeparator(CSPort& port, int32_t dx, int32_t dy, uint32_t override) const
{
    if (m_cells.getSize() == 0)
        return;
    const RDGridStyle* style = m_definition ? m_definition->getStyle() : nullptr;
    const int32_t line = isRow() ? CellHorizontal : CellVertical;
    const bool own = style && style->isOptionEntrySet(line) && override == NoOverride;
    const uint32_t colour = own ? style->formattingOptions.getColour(line) : GridViewColour();
    const int32_t width = gridLineWidth(line);
    CPen pen(GridLinePenStyle(style ? style->formattingOptions.getStyle(line) : 1), 1, colour);
    CBrush brush(colour);
    const SegmentTools tools{&pen, &brush};
    if (isRow())
        segmentH(port, tools, dx + m_x, dy + m_y, width, m_width, 0, gridLineWidth(GridRight), false);
    else
        segmentV(port, tools, dx + m_x, dy + m_y, width, m_height, 0, gridLineWidth(GridBottom), false);
}

// The mark uses whatever pen the caller has selected and leaves the port's current position at its
// end. For a column heading at y 300, height 200 and inset 40, the mark is at 260, or at 540 with
// `atEnd`.
void RDGridGroup::drawInsertMark(CSPort& port, int32_t dx, int32_t dy, bool atEnd) const
{
    if (!m_heading)
        return;
    const int32_t h = horizontalInset();
    const int32_t v = verticalInset();
    const POINT p{m_heading->getTopLeft().x - h + dx, m_heading->getTopLeft().y - v + dy};
    const int32_t width = m_heading->getWidth() + 2 * h;
    const int32_t height = m_heading->getHeight() + 2 * v;
    if (isRow()) {
        const int32_t x = atEnd ? p.x + width : p.x;
        port.moveTo(x, p.y + 3);
        port.lineTo(x, p.y + height);
    } else {
        const int32_t y = atEnd ? p.y + height : p.y;
        port.moveTo(p.x + 3, y);
        port.lineTo(p.x + width, y);
    }
}
