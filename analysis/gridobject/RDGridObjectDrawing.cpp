// The grid object's sketch in the design view: the bands, the summaries,
// the rows' and columns' label areas in display order with the cells'
// separators, their label lines, then the outer borders of the label and
// cell areas.
#include "analysis/gridobject/RDGridObject.h"

#include "analysis/grid/GridDesignDrawing.h"
#include "foundation/drawing/CSPort.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/gdi/CGdiObject.h"

namespace {

// The outer borders: the row-label area's top, bottom, left and right, the
// column-label area's, then the cells' bottom and right.
enum BorderEdge { TopEdge, BottomEdge, LeftEdge, RightEdge };

// `line` indexes the style's grid lines and gives the border its width, colour and line style.
// `area` indexes the `areas` array in drawOuterBorders, so the order of that array and these
// numbers must change together.
struct Border {
    int32_t line;
    int32_t area; // 0 row labels, 1 column labels, 2 cells
    BorderEdge edge;
};

constexpr Border OuterBorders[] = {
    {2, 0, TopEdge},
    {3, 0, BottomEdge},
    {4, 0, LeftEdge},
    {5, 0, RightEdge},
    {8, 1, TopEdge},
    {9, 1, BottomEdge},
    {10, 1, LeftEdge},
    {11, 1, RightEdge},
    {14, 2, BottomEdge},
    {15, 2, RightEdge},
};

} // namespace

// `step` counts drawing positions, not list indexes. The two agree when totals come first, which
// is why that case can compare the step with a list index: if the last dimension starts at index
// 1, steps 0 and 1 draw no separator and step 2 does.
bool RDGridObject::drawsCellSeparator(const RDGridGroup& group, int32_t step, bool totalsFirst) const
{
    if (!group.isCounted())
        return false;
    const int32_t dimensions = group.isRow() ? m_definition->getRowDimensionCount() : m_definition->getColumnDimensionCount();
    const int32_t lastFirst = dimensions > 0 ? (group.isRow() ? m_definition->getFirstRowOfDimension(dimensions - 1)
                                                              : m_definition->getFirstColumnOfDimension(dimensions - 1))
                                             : 0;
    // Totals last: every group but the list's last, drawn first; totals
    // first: the groups after the first of the last dimension.
    return totalsFirst ? step > lastFirst : step != 0;
}

void RDGridObject::drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour)
{
    const RDGridStyle* style = getStyle();
    if (!style)
        return;
    const POINT origin = getTopLeft();
    // The groups keep absolute positions, so they are stale once the object's corner differs from
    // the one they were placed for. positionGroups records the new corner, and the next drawing
    // skips this step.
    if (origin.x != m_layoutOrigin.x || origin.y != m_layoutOrigin.y)
        positionGroups();
    const bool overrideGiven = colour != OwnColours;
    const int32_t rows = getRowCount();
    const int32_t columns = getColumnCount();
    // Runs from the last index down, so where bands overlap the lower index is painted last and
    // stays visible.
    for (int32_t i = rows - 1; i >= 0; --i)
        getRow(i)->fillBand(port, dx, dy, overrideGiven);
    for (int32_t j = columns - 1; j >= 0; --j)
        getColumn(j)->fillBand(port, dx, dy, overrideGiven);
    // The grand totals lie under the groupings' bands: filled once more.
    if (isCrossTabObject() && rows > 0)
        getRow(0)->fillBand(port, dx, dy, overrideGiven);
    if (isCrossTabObject() && columns > 0)
        getColumn(0)->fillBand(port, dx, dy, overrideGiven);
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i)
        static_cast<void>(m_definition->getCellAt(i)->drawSummaries(port, dx, dy, static_cast<int32_t>(colour)));
    const bool totalsOnTop = style->isColumnTotalsOnTop();
    // `k` is the drawing step and `i` the list index: with three rows and totals last, `i` runs 2,
    // 1, 0. The display position receives `i`, while the separator test needs `k`.
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t i = totalsOnTop ? k : rows - 1 - k;
        RDGridRow* row = getRow(i);
        row->setDisplayPosition(static_cast<uint16_t>(i));
        if (drawsCellSeparator(*row, k, totalsOnTop))
            row->drawCellSeparator(port, dx, dy, colour);
        row->drawLabels(port, dx, dy, colour);
    }
    const bool totalsOnLeft = style->isRowTotalsOnLeft();
    for (int32_t k = 0; k < columns; ++k) {
        const int32_t j = totalsOnLeft ? k : columns - 1 - k;
        RDGridColumn* column = getColumn(j);
        column->setDisplayPosition(static_cast<uint16_t>(j));
        if (drawsCellSeparator(*column, k, totalsOnLeft))
            column->drawCellSeparator(port, dx, dy, colour);
        column->drawLabels(port, dx, dy, colour);
    }
    // A pass of its own after the labels of every row and column, so that no label drawn later can
    // cover these lines.
    for (int32_t i = 0; i < rows; ++i)
        getRow(i)->drawLabelLines(port, dx, dy, colour);
    for (int32_t j = 0; j < columns; ++j)
        getColumn(j)->drawLabelLines(port, dx, dy, colour);
    drawOuterBorders(port, dx, dy, colour);
}

// Does not test for a style itself; drawDesignContent has already returned when there is none.
void RDGridObject::drawOuterBorders(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) const
{
    const RDGridStyle* style = getStyle();
    const POINT origin = getTopLeft();
    const int32_t left = dx + origin.x;
    const int32_t top = dy + origin.y;
    const int32_t right = left + getWidth();
    const int32_t bottom = top + getHeight();
    const int32_t cellsLeft = left + m_rowHeadingWidth;
    const int32_t cellsTop = top + m_columnHeadingHeight;
    // Row labels begin below the column headings and column labels begin right of the row
    // headings, so the upper left corner belongs to no area and gets no border of its own.
    const RECT areas[] = {
        {left, cellsTop, cellsLeft, bottom},
        {cellsLeft, top, right, cellsTop},
        {cellsLeft, cellsTop, right, bottom},
    };
    for (const Border& border : OuterBorders) {
        const RECT& area = areas[border.area];
        if (area.right <= area.left || area.bottom <= area.top)
            continue;
        // A line that is not set is still sketched, in GridViewColour(); the style's colour needs
        // both a set line and no override colour.
        const uint32_t lineColour = isGridLineSet(border.line) && colour == OwnColours
            ? style->formattingOptions.getColour(border.line)
            : GridViewColour();
        const int32_t width = getGridLineWidth(border.line);
        // A line with a width is a filled band laid inwards from the edge, so it never leaves the
        // area: a top border of width 20 at 300 fills 300 to 320. Width 0 falls through to a
        // styled line on the edge itself.
        if (width != 0) {
            RECT band = area;
            switch (border.edge) {
            case TopEdge:
                band.bottom = band.top + width;
                break;
            case BottomEdge:
                band.top = band.bottom - width;
                break;
            case LeftEdge:
                band.right = band.left + width;
                break;
            case RightEdge:
                band.left = band.right - width;
                break;
            }
            CBrush brush(lineColour);
            port.fillRect(band, &brush);
            continue;
        }
        const bool across = border.edge == TopEdge || border.edge == BottomEdge;
        const int32_t x = border.edge == RightEdge ? area.right : area.left;
        const int32_t y = border.edge == BottomEdge ? area.bottom : area.top;
        const POINT from{x, y};
        const POINT to = across ? POINT{area.right, y} : POINT{x, area.bottom};
        DrawStyledGridLine(port, style->formattingOptions.getStyle(border.line), lineColour, from, to);
    }
}
