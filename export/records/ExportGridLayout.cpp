/*
 * Works out the boxes of a grid's headings and data cells from bands, one per shown row and
 * column. The constructor first takes what the formatted parts show, and placeRemaining then gives
 * the other listed rows and columns a band from their definition. The lookups only read the
 * finished maps: a formatted box is returned as it is, otherwise one is computed from the band,
 * the margin and the definition's object. The maps are keyed by value-grid index, not by position
 * in the record. The grid object, the value grid and the formatted cells are referred to, not
 * copied, so they must outlive the layout.
 */
#include "export/records/ExportGridLayout.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObject.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "formatting/pages/PFFormattedReportObject.h"
#include "report/objects/RDReportObject.h"
#include "totals/valuegrids/DSGridGroup.h"
#include "totals/valuegrids/DSValueGrid.h"

namespace {

ExportGridBox boundsOf(const RDReportObject& object)
{
    const RECT bounds = object.getBounds();
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

} // namespace

ExportGridLayout::ExportGridLayout(const RDGridObject& object, DSValueGrid& grid, const std::vector<int32_t>& columns,
    const std::vector<int32_t>& rows, const PFFormattedGridObject* formatted)
    : m_object(object), m_grid(grid), m_olap(object.isOlapGridObject())
{
    // The formatted bands have to be in the maps first, because placeRemaining skips the indices
    // it finds there and continues from their edges.
    if (formatted)
        takeFormattedGrid(*formatted);
    placeRemaining(rows, columns);
}

int32_t ExportGridLayout::axisLevelOf(const DSGridGroup& group, bool row) const
{
    const int32_t level = group.getLevel();
    if (m_olap || level == 0 || row)
        return level;
    // With two row groupings the object has three rows, the grand total's included, so a column
    // group of level 3 becomes definition column 3 - (3 - 1) = 1.
    return level - (m_object.getRowCount() - 1);
}

void ExportGridLayout::takeFormattedGrid(const PFFormattedGridObject& first)
{
    const int32_t v = m_object.getGridLineWidth(GridLine::CellsVertical);
    // The shift moves a part's own x values into the joined table, and `right` is the end of the
    // last column taken. With `right` at 5000, a line width of 20 and a side part starting at x
    // 1200, the shift becomes 3820 and that part's first column lands at 5020.
    int32_t shift = 0;
    int32_t right = 0;
    for (const PFFormattedGridObject* part = &first; part; part = part->getContinuation()) {
        // A side part's columns follow the previous part's last one.
        if (part != &first && part->columns.getSize() > 0)
            shift = right + v - part->columns.at(0)->x;
        for (int32_t i = 0; i < part->columns.getSize(); ++i) {
            const PFFormattedGridColumn* column = part->columns.at(i);
            if (const DSGridGroup* group = column->getValueGroup()) {
                m_columns[group->getIndex()] = {column->x + shift, column->width};
                right = column->x + shift + column->width;
            }
        }
        // Only the first part's rows are read; the bands of the side parts' rows are ignored.
        for (int32_t i = 0; part == &first && i < part->rows.getSize(); ++i) {
            const PFFormattedGridRow* row = part->rows.at(i);
            if (const DSGridGroup* group = row->getValueGroup())
                m_rows[group->getIndex()] = {row->y, row->height};
        }
        for (int32_t i = 0; i < part->cells.getSize(); ++i) {
            const PFFormattedGridCell* cell = part->cells.at(i);
            // A cell whose row or column index lies past the part's lists, or whose row or column
            // has no value group, is left out of the map.
            const PFFormattedGridRow* row = cell->rowIndex < part->rows.getSize() ? part->rows.at(cell->rowIndex) : nullptr;
            const PFFormattedGridColumn* column
                = cell->columnIndex < part->columns.getSize() ? part->columns.at(cell->columnIndex) : nullptr;
            const DSGridGroup* rowGroup = row ? row->getValueGroup() : nullptr;
            const DSGridGroup* columnGroup = column ? column->getValueGroup() : nullptr;
            // The shift is kept with the cell because its objects still hold the x values of their
            // own part; dataCell adds it when it reads them.
            if (rowGroup && columnGroup)
                m_cells[{rowGroup->getIndex(), columnGroup->getIndex()}] = {cell, shift};
        }
        // A heading's value label wins over its total caption; the first
        // part's row headings stand for those a side part repeats.
        for (int32_t i = 0; i < part->labels.getSize(); ++i) {
            const PFFormattedGridObjectLabel* label = part->labels.at(i);
            if (!label->valueGroup || (label->isRowLabel && part != &first))
                continue;
            auto& headings = label->isRowLabel ? m_rowHeadings : m_columnHeadings;
            const int32_t index = label->valueGroup->getIndex();
            // A label without a formatted object is taken only while its index has no box yet, and
            // one with an object replaces what is there, so the result does not depend on which of
            // the two comes first.
            if (headings.count(index) && !label->getFormattedObject())
                continue;
            headings[index] = {label->x + label->leftMargin + (label->isRowLabel ? 0 : shift),
                label->y + label->topMargin, label->innerWidth(), label->innerHeight()};
        }
    }
}

// Walks the shown columns and then the shown rows in record order, with `edge` at the end of the
// last band seen. A known band only moves the edge; a missing one starts there, after a grid line
// if another band came before. With a heading width of 1000, a line width of 20 and two
// unformatted columns 700 wide, the bands run from 1000 to 1700 and from 1720 to 2420.
void ExportGridLayout::placeRemaining(const std::vector<int32_t>& rows, const std::vector<int32_t>& columns)
{
    const int32_t v = m_object.getGridLineWidth(GridLine::CellsVertical);
    const int32_t h = m_object.getGridLineWidth(GridLine::CellsHorizontal);
    int32_t edge = m_object.getRowHeadingWidth();
    bool placed = false;
    for (const int32_t c : columns) {
        const DSGridColumn* column = m_grid.getColumn(c, false);
        // If the value grid gives no column, the listed index itself is the key and level 0
        // supplies the width.
        const int32_t index = column ? column->getIndex() : c;
        if (auto found = m_columns.find(index); found != m_columns.end()) {
            edge = found->second.first + found->second.second;
        } else {
            const int32_t level = column ? axisLevelOf(*column, false) : 0;
            const RDGridGroup* definition
                = level >= 0 && level < m_object.getColumnCount() ? m_object.getColumn(level) : nullptr;
            const int32_t left = edge + (placed ? v : 0);
            m_columns[index] = {left, definition ? definition->getWidth() : 0};
            edge = left + m_columns[index].second;
        }
        placed = true;
    }
    edge = m_object.getColumnHeadingHeight();
    placed = false;
    for (const int32_t r : rows) {
        const DSGridRow* row = m_grid.getRow(r, false);
        const int32_t index = row ? row->getIndex() : r;
        if (auto found = m_rows.find(index); found != m_rows.end()) {
            edge = found->second.first + found->second.second;
        } else {
            const int32_t level = row ? axisLevelOf(*row, true) : 0;
            const RDGridGroup* definition = level >= 0 && level < m_object.getRowCount() ? m_object.getRow(level) : nullptr;
            const int32_t top = edge + (placed ? h : 0);
            m_rows[index] = {top, definition ? definition->getHeight() : 0};
            edge = top + m_rows[index].second;
        }
        placed = true;
    }
}

std::pair<int32_t, int32_t> ExportGridLayout::rowBand(int32_t row) const
{
    const auto found = m_rows.find(row);
    // A row that was never placed gives the band {0, 0}, not an error; columnBand does the same.
    return found == m_rows.end() ? std::pair<int32_t, int32_t>{0, 0} : found->second;
}

std::pair<int32_t, int32_t> ExportGridLayout::columnBand(int32_t column) const
{
    const auto found = m_columns.find(column);
    return found == m_columns.end() ? std::pair<int32_t, int32_t>{0, 0} : found->second;
}

ExportGridBox ExportGridLayout::dataCell(int32_t row, int32_t column, int32_t summary) const
{
    if (const auto found = m_cells.find({row, column}); found != m_cells.end()) {
        const PFFormattedGridCell& cell = *found->second.cell;
        // A summary index outside the cell's objects, or an object that is null, falls through to
        // the box made from the bands.
        if (summary >= 0 && summary < cell.getObjectCount())
            if (const PFFormattedReportObjectBase* object = cell.getObject(static_cast<uint16_t>(summary)))
                return {object->x + found->second.shift, object->y, object->width, object->height};
    }
    const auto [left, width] = columnBand(column);
    const auto [top, height] = rowBand(row);
    // Without a definition object for the summary, the whole crossing is returned, the same box
    // for each of its summaries.
    ExportGridBox box{left, top, width, height};
    // Where the definition cell puts the summary inside the crossing.
    const DSGridRow* valueRow = m_grid.getRow(row, false);
    const DSGridColumn* valueColumn = m_grid.getColumn(column, false);
    const RDGridCell* definition = valueRow && valueColumn
        ? m_object.getCell(axisLevelOf(*valueRow, true), axisLevelOf(*valueColumn, false))
        : nullptr;
    const RDReportObject* object
        = definition && summary < definition->getSummaryCount() ? definition->getSummaryObject(summary) : nullptr;
    if (object) {
        const ExportGridBox design = boundsOf(*object);
        // The object keeps its designed offset inside the cell: at x 1300 in a definition cell at
        // x 1200 it lands 100 right of the band's left edge. Its size is the designed one, not the
        // band's.
        box = {left + design.left - definition->getX(), top + design.top - definition->getY(), design.width,
            design.height};
    }
    return box;
}

const RDReportObject* ExportGridLayout::headingObjectOf(bool row, int32_t index) const
{
    const DSGridGroup* group = row ? static_cast<const DSGridGroup*>(m_grid.getRow(index, false))
                                   : static_cast<const DSGridGroup*>(m_grid.getColumn(index, false));
    if (!group)
        return nullptr;
    const int32_t level = axisLevelOf(*group, row);
    const int32_t levels = row ? m_object.getRowCount() : m_object.getColumnCount();
    if (level < 0 || level >= levels)
        return nullptr;
    const RDGridGroup* definition = row ? static_cast<const RDGridGroup*>(m_object.getRow(level))
                                        : static_cast<const RDGridGroup*>(m_object.getColumn(level));
    // Level 0 is the grand total only in a cross-tab. In an OLAP grid it is an ordinary grouping
    // and shows its heading like the others.
    return level == 0 && !m_olap ? definition->getTotalLabel() : definition->getHeading();
}

int32_t ExportGridLayout::marginOf(bool row, int32_t index) const
{
    const DSGridGroup* group = row ? static_cast<const DSGridGroup*>(m_grid.getRow(index, false))
                                   : static_cast<const DSGridGroup*>(m_grid.getColumn(index, false));
    // A missing group gets level -1, which the range test below turns into a margin of 0.
    const int32_t level = group ? axisLevelOf(*group, row) : -1;
    const int32_t levels = row ? m_object.getRowCount() : m_object.getColumnCount();
    if (level < 0 || level >= levels)
        return 0;
    return row ? m_object.getRow(level)->verticalInset() : m_object.getColumn(level)->horizontalInset();
}

ExportGridBox ExportGridLayout::rowHeading(int32_t row) const
{
    if (const auto found = m_rowHeadings.find(row); found != m_rowHeadings.end())
        return found->second;
    const auto [top, height] = rowBand(row);
    const int32_t margin = marginOf(true, row);
    const RDReportObject* object = headingObjectOf(true, row);
    const ExportGridBox design = object ? boundsOf(*object) : ExportGridBox{};
    // The margin comes off both ends of the band: top 500, height 300 and margin 40 give top 540
    // and height 220. Left and width are 0 when there is no definition heading.
    return {design.left, top + margin, design.width, height - 2 * margin};
}

ExportGridBox ExportGridLayout::columnHeading(int32_t column) const
{
    if (const auto found = m_columnHeadings.find(column); found != m_columnHeadings.end())
        return found->second;
    const auto [left, width] = columnBand(column);
    const int32_t margin = marginOf(false, column);
    const RDReportObject* object = headingObjectOf(false, column);
    const ExportGridBox design = object ? boundsOf(*object) : ExportGridBox{};
    return {left + margin, design.top, width - 2 * margin, design.height};
}

ExportGridBox ExportGridLayout::rowHeadingSpanning(int32_t row, int32_t first, int32_t last) const
{
    const int32_t top = rowBand(first).first;
    const auto [lastTop, lastHeight] = rowBand(last);
    const int32_t margin = marginOf(true, row);
    const RDReportObject* object = headingObjectOf(true, row);
    const ExportGridBox design = object ? boundsOf(*object) : ExportGridBox{};
    // The height runs to the end of the last band, so the lines between the bands are included:
    // bands from 500 to 800 and from 820 to 1120 with margin 40 give 1120 - 500 - 80 = 540.
    return {design.left, top + margin, design.width, lastTop + lastHeight - top - 2 * margin};
}

ExportGridBox ExportGridLayout::columnHeadingSpanning(int32_t column, int32_t first, int32_t last) const
{
    const int32_t left = columnBand(first).first;
    const auto [lastLeft, lastWidth] = columnBand(last);
    // Margin and design belong to `column`, the heading's own index, while the extent comes from
    // the bands of `first` and `last`.
    const int32_t margin = marginOf(false, column);
    const RDReportObject* object = headingObjectOf(false, column);
    const ExportGridBox design = object ? boundsOf(*object) : ExportGridBox{};
    return {left + margin, design.top, lastLeft + lastWidth - left - 2 * margin, design.height};
}
