/*
 * Fills a chart's value grid from the cells of a finished cross-tab grid. FillChartFromCrossTab
 * takes the outermost visible groups of both directions and makes one of them the series, which
 * become chart rows. The other direction gives the chart columns when the layout subdivides;
 * otherwise each series takes one value from the cross-tab's last row or column. labelIndex maps a
 * group to its place in the chart and addCell copies the summary's value there. A failure stops
 * the fill and leaves in the chart what was already added.
 */
#include "totals/crosstab/DSCrossTabChartFill.h"

#include "data/values/DSDataValue.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridValueBase.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <memory>
#include <vector>

namespace {

// The outermost groups of a direction: the lowest level above 0.
std::vector<const DSGridGroup*> outerGroups(const CSObjectArray& groups)
{
    // Starts above the levels expected, so the first group above level 0 replaces it. Levels 0, 2,
    // 1, 2, 1 give 1, and the two groups of level 1 are returned.
    uint16_t outer = 0xFFFF;
    for (int32_t i = 0; i < groups.getSize(); ++i) {
        const auto* group = static_cast<const DSGridGroup*>(groups.getAt(i));
        if (group->getLevel() > 0 && group->getLevel() < outer)
            outer = group->getLevel();
    }
    std::vector<const DSGridGroup*> found;
    for (int32_t i = 0; i < groups.getSize(); ++i) {
        const auto* group = static_cast<const DSGridGroup*>(groups.getAt(i));
        // Hidden groups count when the level is found but are left out here. If the whole
        // outermost level is hidden the result is empty; the next level does not take its place.
        if (group->getLevel() == outer && !group->isHidden())
            found.push_back(group);
    }
    return found;
}

// The chart index of `group`'s label, added when new with the value it
// shows as its row's or column's key.
uint32_t labelIndex(DSGridValueBase& chart, const DSGridGroup& group, const DSCrossTabGroupLabel& labelOf, bool row,
    int32_t& index)
{
    CString label;
    DSCachedDataValue* shown = nullptr;
    const uint32_t status = labelOf(group, label, shown);
    // Releases the value on each way out, including when labelOf fails after setting it.
    std::unique_ptr<DSCachedDataValue, void (*)(DSCachedDataValue*)> held(shown, [](DSCachedDataValue* value) {
        if (value)
            value->release();
    });
    if (status)
        return status;
    // A label already in the chart is reused and its key is not added again, so groups with equal
    // labels share one chart row or column and their values go to the same cells.
    if (row ? chart.findRowLabel(label, index, false) : chart.findColumnLabel(label, index, false))
        return Status::Ok;
    const DSFieldDataValueList& keys = row ? chart.getRowValues() : chart.getColumnValues();
    // Keys stay in step with the labels (a group without a value keys its
    // label with none).
    const bool keyed = keys.getSize() == (row ? chart.getNumberOfRows() : chart.getNumberOfColumns());
    if (row) {
        (void)chart.findRowLabel(label, index, true);
        chart.setRowLabel(index, label);
    } else {
        (void)chart.findColumnLabel(label, index, true);
        chart.setColumnLabel(index, label);
    }
    if (!keyed)
        return Status::Ok;
    int32_t at = 0;
    // Whether to add a key was settled before the label went in, because the new label raises the
    // row or column count. With 3 labels and 3 keys a fourth key follows; with 3 labels and no
    // keys none is added.
    const bool added = row ? chart.appendRowValue(shown) : chart.addColumnValue(shown, at);
    return added ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t addCell(const DSGridRow& row, int32_t column, const RDFieldDefinition& summary, DSGridValueBase& chart,
    int32_t chartRow, int32_t chartColumn)
{
    DSGridCell* cell = row.findCell(column);
    // The cell found must carry the very column asked for. An absent cell is no error: the chart's
    // cell is left as it is, though its labels are already there.
    if (!cell || cell->getColumnIndex() != column)
        return Status::Ok;
    const void* bytes = nullptr;
    if (const uint32_t status = cell->getValue(&summary, bytes))
        return status;
    chart.addFieldValue(chartRow, chartColumn, 0, bytes, summary.getValueType());
    return Status::Ok;
}

} // namespace

uint32_t FillChartFromCrossTab(DSCrossTabGrid& grid, const RDFieldDefinition& summary,
    const DSCrossTabChartLayout& layout, const DSCrossTabGroupLabel& labelOf, DSGridValueBase& chart)
{
    // The later count - 1 lookups rely on there being at least one row and one column.
    if (grid.getRowCount() == 0 || grid.getColumnCount() == 0 || !labelOf)
        return ReportError(Status::NotSupported);
    const DSGridRowList& rowList = grid.getRows();
    const std::vector<const DSGridGroup*> rows = outerGroups(rowList);
    const std::vector<const DSGridGroup*> columns = outerGroups(grid.getColumns());
    // The last row and last column are taken as the totals: in a grid of 4 rows and 3 columns, row
    // 3 and column 2.
    const DSGridRow& totalRow = *rowList.rowAt(grid.getRowCount() - 1);
    const int32_t totalColumn = grid.getColumnCount() - 1;
    const std::vector<const DSGridGroup*>& series = layout.byColumns ? columns : rows;
    const std::vector<const DSGridGroup*>& across = layout.byColumns ? rows : columns;
    for (const DSGridGroup* group : series) {
        int32_t chartRow = 0;
        if (const uint32_t status = labelIndex(chart, *group, labelOf, true, chartRow))
            return status;
        if (!layout.subdivide) {
            // Without subdivision the chart has a single column, 0. In that 4 by 3 grid a column
            // group with index 1 reads row 3, column 1, while a row group with index 1 reads row
            // 1, column 2.
            const uint32_t status = layout.byColumns
                ? addCell(totalRow, group->getIndex(), summary, chart, chartRow, 0)
                : addCell(*rowList.rowAt(group->getIndex()), totalColumn, summary, chart, chartRow, 0);
            if (status)
                return status;
            continue;
        }
        for (const DSGridGroup* other : across) {
            int32_t chartColumn = 0;
            if (const uint32_t status = labelIndex(chart, *other, labelOf, false, chartColumn))
                return status;
            // Series are chart rows in both layouts, so charting by columns turns the grid round:
            // the row index comes from the other group and the column index from the series.
            const DSGridRow& row = *rowList.rowAt(layout.byColumns ? other->getIndex() : group->getIndex());
            const int32_t column = layout.byColumns ? group->getIndex() : other->getIndex();
            if (const uint32_t status = addCell(row, column, summary, chart, chartRow, chartColumn))
                return status;
        }
    }
    return Status::Ok;
}
