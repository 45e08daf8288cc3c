// The grid object's layout: the sizes of its bands and heading areas, the
// places of its rows and columns, equal cell sizes, the resizing of the
// objects the designer drags, hit testing and the relayout that tells the
// document.
#include "analysis/gridobject/RDGridObject.h"

#include "foundation/document/CSDoc.h"
#include "report/editing/RDChangeData.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <climits>

namespace {

// Grid lines by index.
constexpr int32_t RowLabelsVerticalLines = 0;
constexpr int32_t RowLabelsLeftBorder = 4;
constexpr int32_t ColumnLabelsHorizontalLines = 7;
constexpr int32_t ColumnLabelsTopBorder = 8;
constexpr int32_t ColumnLabelsBottomBorder = 9;
// The border between row labels and cells. The sketch draws this same index as the left edge of
// the column-label area, which lies on the same vertical.
constexpr int32_t RowLabelsRightBorder = 10;
constexpr int32_t CellsVerticalLines = 12;
constexpr int32_t CellsHorizontalLines = 13;
constexpr int32_t CellsBottomBorder = 14;
constexpr int32_t CellsRightBorder = 15;
// The width a label of the indented layout takes when it has none yet.
constexpr int32_t IndentedLabelWidth = 1440;

// The right and lower edges are outside: with left 100 and width 50, x from 100 to 149 is inside
// and 150 is not. hitTest depends on this, because it tests those edges separately.
bool contains(const RDGridRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height;
}

// The group's band among the cells, not its heading: positionGroups puts the band's corner right
// of the row headings and below the column headings.
RDGridRect bandOf(const RDGridGroup& group)
{
    return RDGridRect{group.getX(), group.getY(), group.getWidth(), group.getHeight()};
}

RDGridRect gridRectOf(const RECT& r)
{
    return RDGridRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// How far the border takes the object's outer bounds beyond its bounds.
void borderReach(const RDReportObject* object, int32_t& before, int32_t& after, bool vertical)
{
    // `before` and `after` only grow, so one pair can be passed over many objects to collect the
    // widest reach on each side. A missing object leaves them as they are.
    if (!object)
        return;
    const RECT inner = object->getBounds();
    const RECT outer = object->getOuterBounds();
    before = std::max(before, vertical ? inner.top - outer.top : inner.left - outer.left);
    after = std::max(after, vertical ? outer.bottom - inner.bottom : outer.right - inner.right);
}

} // namespace

// Must run before the groups compute their sizes, as layout does, so that they work with the
// current borders.
void RDGridObject::computeBorderAllowances()
{
    for (int32_t i = 0; i < getRowCount(); ++i) {
        RDGridRow* row = getRow(i);
        int32_t above = 0;
        int32_t below = 0;
        borderReach(row->getHeading(), above, below, true);
        borderReach(row->getTotalLabel(), above, below, true);
        for (int32_t c = 0; c < row->getCells().getSize(); ++c) {
            const RDGridCell* cell = row->getCells().cell(c);
            for (int32_t s = 0; s < cell->getSummaryCount(); ++s)
                borderReach(cell->getSummaryObject(s), above, below, true);
        }
        // The allowance is the mean of the widest reach on each side, in whole units: 30 above and
        // 11 below give 20.
        row->setCellsVerticalExtra((above + below) / 2);
    }
    for (int32_t i = 0; i < getColumnCount(); ++i) {
        RDGridColumn* column = getColumn(i);
        int32_t left = 0;
        int32_t right = 0;
        borderReach(column->getHeading(), left, right, false);
        borderReach(column->getTotalLabel(), left, right, false);
        for (int32_t r = 0; r < column->getCells().getSize(); ++r) {
            const RDGridCell* cell = column->getCells().cell(r);
            for (int32_t s = 0; s < cell->getSummaryCount(); ++s)
                borderReach(cell->getSummaryObject(s), left, right, false);
        }
        column->setCellsHorizontalExtra((left + right) / 2);
    }
}

// Works in three stages: the size of the cell area, then the width of the row headings, then the
// height of the column headings. It changes nothing without a style, a row or a column. It sizes
// the groups' objects but does not place them; that is positionGroups' work.
void RDGridObject::layout()
{
    RDGridStyle* style = getStyle();
    const int32_t rows = getRowCount();
    const int32_t columns = getColumnCount();
    if (!style || rows == 0 || columns == 0)
        return;
    computeBorderAllowances();
    for (int32_t i = 0; i < rows; ++i)
        getRow(i)->computeSize();
    for (int32_t j = 0; j < columns; ++j)
        getColumn(j)->computeSize();
    // At this point width and height cover the cells and their outer borders only. They are stored
    // at once because the returns below, for an axis without dimensions, leave the object at this
    // size; otherwise the heading areas are added later.
    int32_t width = getRow(rows - 1)->getWidth() + getGridLineWidth(CellsRightBorder);
    int32_t height = getColumn(columns - 1)->getHeight() + getGridLineWidth(CellsBottomBorder);
    setWidth(width);
    setHeight(height);

    const int32_t rowDimensions = m_definition->getRowDimensionCount();
    if (rowDimensions == 0)
        return;
    const int32_t lastRows = m_definition->getRowCountOfDimension(rowDimensions - 1);
    const int32_t columnDimensions = m_definition->getColumnDimensionCount();
    if (columnDimensions == 0)
        return;
    const int32_t lastColumns = m_definition->getColumnCountOfDimension(columnDimensions - 1);
    const bool crossTab = isCrossTabObject();

    int32_t headingWidth = 0;
    // In the indented layout the rows of the last row dimension share one label column, each
    // shifted by one more indent. Rows of outer dimensions get columns of their own to the left.
    if (style->indentRowLabels != 0) {
        const int32_t indent = style->rowLabelIndent;
        // The clamp keeps the index usable for getRow whatever the definition answers.
        const int32_t first = std::clamp(m_definition->getFirstRowOfDimension(rowDimensions - 1), 0, rows - 1);
        int32_t widest = 0;
        for (int32_t i = first; i < rows; ++i) {
            RDGridRow* row = getRow(i);
            int32_t w = row->getHeadingAreaWidth();
            // A row without a heading width takes the width kept in the style plus its insets. If
            // the style has none, the label gets 1440 and the style remembers it, so the next such
            // row and later layouts take the first branch.
            if (w == 0) {
                if (style->getRowOption() > 0) {
                    w = style->getRowOption() + 2 * row->horizontalInset();
                    row->setTotalLabelObjectWidth(w);
                } else {
                    if (RDReportObject* label = row->getTotalLabel())
                        label->setWidth(IndentedLabelWidth);
                    w = row->getLabelObjectAreaWidth();
                    style->setRowOption(IndentedLabelWidth);
                }
            }
            // The column must hold the row that reaches furthest right. With an indent of 720 and
            // three rows 1440 wide, the reaches are 1440, 2160 and 2880, so the widest is 2880.
            widest = std::max(widest, (i - first) * indent + w);
        }
        // A second pass, because each row's area is what remains of the widest reach after its
        // indent: the third row above gets 2880 - 1440 = 1440. Total labels shrink to width 0
        // except in row 0 of a cross-tab.
        int32_t sumHeights = 0;
        for (int32_t i = first; i < rows; ++i) {
            RDGridRow* row = getRow(i);
            sumHeights += row->getHeight();
            row->fitObjectsToBand(row->getHeight());
            row->setTotalLabelAreaWidth(widest - (i - first) * indent);
            if (RDReportObject* label = row->getTotalLabel(); label && !(crossTab && i == 0))
                label->setWidth(0);
        }
        // One separating line between neighbouring rows: three rows add two lines.
        sumHeights += getGridLineWidth(CellsHorizontalLines) * (rows - first - 1);
        // Outer rows are taken from the inside out. Each is as tall as the whole last dimension
        // and adds its heading width and one line to the running width.
        for (int32_t i = first - 1; i >= 0; --i) {
            RDGridRow* row = getRow(i);
            widest += row->getHeadingAreaWidth() + getGridLineWidth(RowLabelsVerticalLines);
            row->setTotalLabelAreaWidth(widest);
            row->fitObjectsToBand(sumHeights);
            if (RDReportObject* label = row->getTotalLabel())
                label->setWidth(0);
        }
        headingWidth = widest;
    } else {
        // `x` is the heading width gathered from the rows already visited, which lie further in.
        // `labelWidth` is the part of it that a total label can span, and `cumulative` is the
        // height a heading must cover.
        int32_t x = 0;
        int32_t labelWidth = 0;
        int32_t cumulative = 0;
        int32_t k = 0;
        for (int32_t i = rows - 1; i >= 0; --i) {
            RDGridRow* row = getRow(i);
            cumulative += row->getHeight();
            row->fitObjectsToBand(cumulative);
            // Counts only the gaps inside the last dimension: with three rows there, two lines are
            // added. The line is added after the fit, so each row covers the lines between the
            // rows it spans but not the one beyond.
            if (k < lastRows - 1) {
                ++k;
                cumulative += getGridLineWidth(CellsHorizontalLines);
            }
            // A row without a total line restarts the label span at 0, so outer labels do not
            // reach across it. When the only row has a total line neither branch applies, and its
            // label keeps the size it has.
            const bool totalLine = hasTotalLine(*row, i);
            if (!totalLine) {
                labelWidth = 0;
                row->setTotalLabelObjectWidth(0);
                row->setTotalLabelAreaWidth(x);
            } else if (rows > 1) {
                row->setTotalLabelObjectWidth(labelWidth);
                row->setTotalLabelAreaWidth(x);
            }
            // Added after the label was sized, so a row's label spans only headings further in.
            // With headings of 1000, lines of 20 and total lines throughout, the labels of the
            // last three rows get 0, 1020 and 2040.
            x += row->getHeadingAreaWidth();
            labelWidth += row->getHeadingAreaWidth();
            if (totalLine)
                labelWidth += getGridLineWidth(RowLabelsVerticalLines);
            // The innermost heading has no line added to the running width, nor does row 0 of a
            // cross-tab.
            if (i != rows - 1 && !(crossTab && i == 0))
                x += getGridLineWidth(RowLabelsVerticalLines);
        }
        // When no row has a heading width, row 0's label alone decides the width of the area.
        if (x == 0) {
            x = getRow(0)->getLabelObjectAreaWidth();
            getRow(0)->setTotalLabelAreaWidth(x);
        }
        headingWidth = x;
    }
    m_rowHeadingWidth = headingWidth + getGridLineWidth(RowLabelsLeftBorder) + getGridLineWidth(RowLabelsRightBorder);
    width += m_rowHeadingWidth;

    // The same computation turned by a quarter: columns gather heading heights from the last to
    // the first, while their widths add up to the span of each heading. Columns have no indented
    // form.
    int32_t y = 0;
    int32_t labelHeight = 0;
    int32_t cumulative = 0;
    int32_t k = 0;
    for (int32_t j = columns - 1; j >= 0; --j) {
        RDGridColumn* column = getColumn(j);
        cumulative += column->getWidth();
        column->fitObjectsToBand(cumulative);
        if (k < lastColumns - 1) {
            ++k;
            cumulative += getGridLineWidth(CellsVerticalLines);
        }
        const bool totalLine = hasTotalLine(*column, j);
        if (!totalLine) {
            labelHeight = 0;
            column->setTotalLabelObjectHeight(0);
            column->setTotalLabelAreaHeight(y);
        } else if (columns > 1) {
            column->setTotalLabelObjectHeight(labelHeight);
            column->setTotalLabelAreaHeight(y);
        }
        y += column->getHeadingAreaHeight();
        labelHeight += column->getHeadingAreaHeight();
        if (totalLine)
            labelHeight += getGridLineWidth(ColumnLabelsHorizontalLines);
        if (j != columns - 1 && !(crossTab && j == 0))
            y += getGridLineWidth(ColumnLabelsHorizontalLines);
    }
    // Without any heading height, column 0's label decides the height of the area.
    if (y == 0) {
        y = getColumn(0)->getLabelObjectAreaHeight();
        getColumn(0)->setTotalLabelAreaHeight(y);
    }
    m_columnHeadingHeight = y + getGridLineWidth(ColumnLabelsTopBorder) + getGridLineWidth(ColumnLabelsBottomBorder);
    height += m_columnHeadingHeight;
    // Replaces the provisional size set above, now with both heading areas included.
    setWidth(width);
    setHeight(height);
}

// Relies on the heading width and height left by the last layout, and on the sizes of the groups.
// It must run again when the object's corner changes, since every position it sets is absolute.
void RDGridObject::positionGroups()
{
    const RDGridStyle* style = getStyle();
    if (!style)
        return;
    const POINT origin = getTopLeft();
    const int32_t x0 = origin.x + m_rowHeadingWidth;
    const int32_t y0 = origin.y + m_columnHeadingHeight;
    const int32_t lastDimension = m_definition->getRowDimensionCount() - 1;
    const int32_t rows = getRowCount();
    const bool totalsFirst = style->isColumnTotalsOnTop();
    int32_t y = y0;
    for (int32_t k = 0; k < rows; ++k) {
        const int32_t i = totalsFirst ? k : rows - 1 - k;
        RDGridRow* row = getRow(i);
        row->setY(y);
        row->setX(x0);
        // With totals last, a heading starts at the top of the cells and spans down to its own
        // row, matching the cumulative height layout gave it. With totals first, or in the
        // indented dimension, it starts level with its own row.
        const bool ownTop = totalsFirst
            || (style->indentRowLabels != 0 && lastDimension >= 0 && i >= m_definition->getFirstRowOfDimension(lastDimension));
        row->placeObjects(x0 - getGridLineWidth(RowLabelsRightBorder), ownTop ? y : y0);
        y += row->getHeight();
        // A row of height 0 takes no separating line either, so it leaves no gap. With rows of
        // 300, 0 and 300 and lines of 20, the third starts 320 below the first.
        if (row->getHeight() != 0)
            y += getGridLineWidth(CellsHorizontalLines);
    }
    const int32_t columns = getColumnCount();
    const bool leftFirst = style->isRowTotalsOnLeft();
    int32_t x = x0;
    for (int32_t k = 0; k < columns; ++k) {
        const int32_t j = leftFirst ? k : columns - 1 - k;
        RDGridColumn* column = getColumn(j);
        column->setX(x);
        column->setY(y0);
        // With totals on the left a heading starts at its own column; otherwise it starts at the
        // left edge of the cells and spans to its column.
        column->placeObjects(leftFirst ? x : x0, y0 - getGridLineWidth(ColumnLabelsBottomBorder));
        x += column->getWidth();
        if (column->getWidth() != 0)
            x += getGridLineWidth(CellsVerticalLines);
    }
    // Kept so that drawDesignContent can tell whether the object has moved since the groups were
    // placed.
    m_layoutOrigin = origin;
}

// For a grid with a style, rows and columns, only the corner of `bounds` lasts: layout replaces
// the width and height with computed ones.
void RDGridObject::setGridBounds(const RECT& bounds)
{
    setBounds(bounds);
    positionGroups();
    layout();
}

void RDGridObject::objectMoved()
{
    positionGroups();
    layout();
}

bool RDGridObject::equaliseCells()
{
    bool unequal = false;
    for (int32_t i = 0; i < getRowCount(); ++i) {
        RDGridRow* row = getRow(i);
        RDGridCell* tallest = row->findTallestCell();
        // No answer counts as a row whose cells are already equal. Otherwise the tallest cell's
        // summaries go through the row's resize with their own present bounds, which makes that
        // cell the measure for the row.
        if (!tallest)
            continue;
        unequal = true;
        for (int32_t s = 0; s < tallest->getSummaryCount(); ++s) {
            RDReportObject* object = tallest->getSummaryObject(s);
            static_cast<void>(row->resizeSummaryObject(object, gridRectOf(object->getBounds())));
        }
    }
    for (int32_t j = 0; j < getColumnCount(); ++j) {
        RDGridColumn* column = getColumn(j);
        RDGridCell* widest = column->findWidestCell();
        if (!widest)
            continue;
        unequal = true;
        for (int32_t s = 0; s < widest->getSummaryCount(); ++s) {
            RDReportObject* object = widest->getSummaryObject(s);
            static_cast<void>(column->resizeSummaryObject(object, gridRectOf(object->getBounds())));
        }
    }
    // One layout after all rows and columns, and none when nothing differed.
    if (unequal)
        layout();
    return unequal;
}

// Answers 1 when the request is dealt with, and 0 when there is no style or object, or when the
// object belongs to no row or column. Summaries are tried first, then the headings and total
// labels of rows, then those of columns.
int32_t RDGridObject::resizeContainedObject(RDReportObject* object, const RECT& rectangle)
{
    const RDGridStyle* style = getStyle();
    if (!style || !object)
        return 0;
    const int32_t width = rectangle.right - rectangle.left;
    const int32_t height = rectangle.bottom - rectangle.top;
    // A request that is too small counts as dealt with but changes nothing: 60 by 400 answers 1
    // and the object keeps its size.
    if (width < SmallestRequestExtent || height < SmallestRequestExtent)
        return 1;
    const RDGridRect asked = gridRectOf(rectangle);
    for (int32_t i = 0; i < getRowCount(); ++i) {
        if (getRow(i)->resizeSummaryObject(object, asked) != 0) {
            layout();
            return 1;
        }
    }
    for (int32_t j = 0; j < getColumnCount(); ++j) {
        if (getColumn(j)->resizeSummaryObject(object, asked) != 0) {
            layout();
            return 1;
        }
    }
    const int32_t rows = getRowCount();
    // A row heading's height is not set directly. The change is passed to the summaries of the
    // rows it spans, and layout then fits the heading to the new total.
    const int32_t dh = height - object->getHeight();
    for (int32_t i = 0; i < rows; ++i) {
        RDGridRow* row = getRow(i);
        bool single = true;
        int32_t dw = 0;
        if (object == row->getHeading()) {
            object->setWidth(width);
            if (style->indentRowLabels != 0) {
                layout();
                return 1;
            }
        } else if (object == row->getTotalLabel()) {
            if (style->indentRowLabels != 0) {
                object->setWidth(width);
                // The width is also kept in the style, because layout falls back on it for rows
                // without a heading width.
                getStyle()->setRowOption(width);
                layout();
                return 1;
            }
            dw = width - object->getWidth();
            if (rows == 1) {
                object->setWidth(width);
                row->setTotalLabelSize(row->getTotalLabelWidth() + dw, row->getTotalLabelHeight());
            } else {
                // With several rows a total label stands for its own row only: height changes go
                // to that row, and the width goes to the headings further in that the label spans.
                single = false;
            }
        } else {
            continue;
        }
        const int32_t end = single ? rows : i + 1;
        const RDGridCell* first = row->getCells().getSize() > 0 ? row->getCells().cell(0) : nullptr;
        const int32_t n = first ? first->getSummaryCount() : 0;
        if (dh != 0 && n != 0) {
            // Whole-number shares: 600 more height on the heading of row 1 of 3, with two
            // summaries per cell, gives 600 / (2 * 2) = 150 to each summary. A remainder is
            // dropped.
            const int32_t share = dh / ((end - i) * n);
            for (int32_t r = i; r < end; ++r) {
                RDGridRow* each = getRow(r);
                if (!each->isCounted() || each->getCells().getSize() == 0)
                    continue;
                const RDGridCell* cell = each->getCells().cell(0);
                for (int32_t s = 0; s < cell->getSummaryCount(); ++s) {
                    RDReportObject* summary = cell->getSummaryObject(s);
                    RDGridRect grown = gridRectOf(summary->getBounds());
                    grown.height += share;
                    // A summary that would end at 60 or less is left at its old height while the
                    // others still change.
                    if (grown.height > SmallestObjectExtent)
                        static_cast<void>(each->resizeSummaryObject(summary, grown));
                }
            }
        }
        if (!single && dw != 0 && i + 1 < rows) {
            // The label's width is the sum of the headings further in, so they share the change:
            // 300 over the two rows after row 1 of 4 gives 150 each.
            const int32_t share = dw / (rows - i - 1);
            for (int32_t r = i + 1; r < rows; ++r) {
                RDReportObject* heading = getRow(r)->getHeading();
                if (heading && heading->getWidth() + share > SmallestObjectExtent)
                    heading->setWidth(heading->getWidth() + share);
            }
        }
        layout();
        return 1;
    }
    const int32_t columns = getColumnCount();
    // Taken before any column branch alters the object. Here the height of a heading is set
    // directly, and the width is what the cells take up.
    const int32_t dw = width - object->getWidth();
    for (int32_t j = 0; j < columns; ++j) {
        RDGridColumn* column = getColumn(j);
        bool single = true;
        int32_t dh2 = 0;
        if (object == column->getHeading()) {
            object->setHeight(height);
        } else if (object == column->getTotalLabel()) {
            dh2 = height - object->getHeight();
            if (columns == 1) {
                object->setHeight(height);
                column->setTotalLabelSize(column->getTotalLabelWidth(), column->getTotalLabelHeight() + dh2);
            } else {
                single = false;
            }
        } else {
            continue;
        }
        const int32_t end = single ? columns : j + 1;
        if (dw != 0) {
            // Each spanned column gets an equal part: 400 on the heading of column 1 of 3 gives
            // 200 to columns 1 and 2.
            const int32_t share = dw / (end - j);
            for (int32_t c = j; c < end; ++c) {
                RDGridColumn* each = getColumn(c);
                if (!each->isCounted() || each->getCells().getSize() == 0)
                    continue;
                const RDGridCell* cell = each->getCells().cell(0);
                if (cell->getSummaryCount() == 0)
                    continue;
                // Only the last summary of the column's first cell is asked to take the width, not
                // every summary as with the row heights.
                RDReportObject* summary = cell->getSummaryObject(cell->getSummaryCount() - 1);
                RDGridRect grown = gridRectOf(summary->getBounds());
                grown.width += share;
                if (grown.width > SmallestObjectExtent)
                    static_cast<void>(each->resizeSummaryObject(summary, grown));
            }
        }
        if (!single && dh2 != 0 && j + 1 < columns) {
            // As with the rows, the headings of the later columns share the change in height,
            // because the label's height is made up of theirs.
            const int32_t share = dh2 / (columns - j - 1);
            for (int32_t c = j + 1; c < columns; ++c) {
                RDReportObject* heading = getColumn(c)->getHeading();
                if (heading && heading->getHeight() + share > SmallestObjectExtent)
                    heading->setHeight(heading->getHeight() + share);
            }
        }
        layout();
        return 1;
    }
    return 0;
}

// The heading is tested first and wins where the two overlap. A total label that the group does
// not show cannot be hit.
RDReportObject* RDGridObject::getGroupObjectAt(const RDGridGroup* group, int32_t x, int32_t y) const
{
    if (!group)
        return nullptr;
    if (group->getHeading() && contains(group->getHeadingRect(), x, y))
        return group->getHeading();
    if (group->getTotalLabel() && group->showsTotalLabel() && contains(group->getTotalLabelRect(), x, y))
        return group->getTotalLabel();
    return nullptr;
}

// The row loop finds a row or its lower edge, and the column loop then combines that with a
// column. `row` and `column` stay -1 and `object` null for what was not hit.
int32_t RDGridObject::hitTest(int32_t x, int32_t y, int32_t& row, int32_t& column, RDReportObject*& object) const
{
    row = -1;
    column = -1;
    object = nullptr;
    if (!m_definition || !contains(gridRectOf(getBounds()), x, y))
        return static_cast<int32_t>(GridHit::Outside);
    int32_t code = static_cast<int32_t>(GridHit::Outside);
    for (int32_t i = 0; i < getRowCount(); ++i) {
        const RDGridRow* each = getRow(i);
        const RDGridRect band = bandOf(*each);
        // The top line of a band is left out, so it can count as the lower edge of a neighbour.
        // For a band at 300 of height 200, y from 301 to 499 is the row, 500 its lower edge and
        // 300 neither.
        if (contains(band, x, y) && y != band.top) {
            row = i;
            code = static_cast<int32_t>(GridHit::RowBand);
            break;
        }
        if (y == band.top + band.height && x > band.left && x < band.left + band.width) {
            row = i;
            code = static_cast<int32_t>(GridHit::RowLowerEdge);
            break;
        }
        if (RDReportObject* found = getGroupObjectAt(each, x, y)) {
            object = found;
            row = i;
            return static_cast<int32_t>(GridHit::RowObject);
        }
    }
    for (int32_t j = 0; j < getColumnCount(); ++j) {
        const RDGridColumn* each = getColumn(j);
        const RDGridRect band = bandOf(*each);
        if (contains(band, x, y) && x != band.left) {
            column = j;
            if (code != static_cast<int32_t>(GridHit::RowBand))
                return static_cast<int32_t>(GridHit::ColumnBand);
            code = static_cast<int32_t>(GridHit::Cell);
            break;
        }
        // Together with a lower edge found by the row loop this is the crossing of two edges,
        // where `row` and `column` are both set.
        if (x == band.left + band.width && y > band.top && y < band.top + band.height) {
            column = j;
            return static_cast<int32_t>(code == static_cast<int32_t>(GridHit::RowLowerEdge) ? GridHit::BothEdges
                                                                                            : GridHit::ColumnRightEdge);
        }
        if (RDReportObject* found = getGroupObjectAt(each, x, y)) {
            object = found;
            column = j;
            return static_cast<int32_t>(GridHit::ColumnObject);
        }
    }
    if (code == static_cast<int32_t>(GridHit::Cell)) {
        // The answer stays Cell when no cell is found or the point misses its summaries. The loop
        // does not stop at a hit, so the last of several overlapping summaries is reported.
        if (const RDGridCell* cell = m_definition->findCell(getRow(row), getColumn(column))) {
            for (int32_t s = 0; s < cell->getSummaryCount(); ++s) {
                RDReportObject* summary = cell->getSummaryObject(s);
                if (summary && contains(gridRectOf(summary->getBounds()), x, y)) {
                    object = summary;
                    code = static_cast<int32_t>(GridHit::SummaryObject);
                }
            }
        }
    }
    return code;
}

int32_t RDGridObject::relayoutAndNotify(CSDoc* document, int32_t flag)
{
    // Taken before layout, because the change record carries the old bounds. The layout itself
    // happens even without a section or document.
    const RECT before = getOuterBounds();
    layout();
    const RECT after = getOuterBounds();
    RDSection* section = getSection();
    if (!section || !document)
        return 0;
    // The section only grows here. With a height of 2000 and a grid ending at 2300 it becomes
    // 2300, and only the section hint is sent. The record is built first so that it holds the old
    // height.
    if (section->getHeight() < after.bottom) {
        RDChangeSectionHeightData change(section, section->getHeight());
        section->setHeight(after.bottom);
        document->fireChange(nullptr, SectionHeightChangedHint, &change);
        document->setModified(TRUE, FALSE);
        return SectionHeightChangedHint;
    }
    RDChangeObjectBoundsData change(this, section, before, 0, static_cast<uint16_t>(flag));
    document->fireChange(nullptr, ObjectBoundsChangedHint, &change);
    document->setModified(TRUE, FALSE);
    return ObjectBoundsChangedHint;
}

// Rows of height 0 are passed over. Without any other row the answer is INT_MAX, which callers
// must expect.
int32_t RDGridObject::getSmallestRowHeight() const
{
    int32_t smallest = INT_MAX;
    for (int32_t i = 0; i < getRowCount(); ++i) {
        const int32_t h = getRow(i)->getHeight();
        if (h != 0)
            smallest = std::min(smallest, h);
    }
    return smallest;
}

// INT_MAX means no limit and is given for headings and total labels. For a summary, the first row
// that answers non-zero has supplied the value.
void RDGridObject::getMaximumObjectHeight(const RDReportObject* object, int32_t& value) const
{
    value = 0;
    for (int32_t i = 0; i < getRowCount(); ++i) {
        const RDGridRow* row = getRow(i);
        if (object == row->getHeading() || object == row->getTotalLabel()) {
            value = INT_MAX;
            return;
        }
        if (row->getMaxSummaryTextHeight(object, value) != 0)
            return;
    }
    for (int32_t j = 0; j < getColumnCount(); ++j) {
        const RDGridColumn* column = getColumn(j);
        if (object == column->getHeading() || object == column->getTotalLabel()) {
            value = INT_MAX;
            return;
        }
    }
}
