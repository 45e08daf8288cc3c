#include "totals/crosstab/DSCrossTabChartFill.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridValueBase.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <vector>

namespace {

// The outermost groups of a direction: the lowest level above 0.
std::vector<const DSGridGroup*> outerGroups(const CSObjectArray& groups)
{
    uint16_t outer = 0xFFFF;
    for (int32_t i = 0; i < groups.getSize(); ++i) {
        const auto* group = static_cast<const DSGridGroup*>(groups.getAt(i));
        if (group->getLevel() > 0 && group->getLevel() < outer)
            outer = group->getLevel();
    }
    std::vector<const DSGridGroup*> found;
    for (int32_t i = 0; i < groups.getSize(); ++i) {
        const auto* group = static_cast<const DSGridGroup*>(groups.getAt(i));
        if (group->getLevel() == outer && !group->isHidden())
            found.push_back(group);
    }
    return found;
}

// The chart index of `label`, added when new.
int32_t labelIndex(DSGridValueBase& chart, const CString& label, bool row)
{
    int32_t index = 0;
    if (row ? chart.findRowLabel(label, index, false) : chart.findColumnLabel(label, index, false))
        return index;
    if (row) {
        (void)chart.findRowLabel(label, index, true);
        chart.setRowLabel(index, label);
    } else {
        (void)chart.findColumnLabel(label, index, true);
        chart.setColumnLabel(index, label);
    }
    return index;
}

uint32_t addCell(const DSGridRow& row, int32_t column, const RDFieldDefinition& summary, DSGridValueBase& chart,
    int32_t chartRow, int32_t chartColumn)
{
    DSGridCell* cell = row.findCell(column);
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
    if (grid.getRowCount() == 0 || grid.getColumnCount() == 0 || !labelOf)
        return ReportError(Status::NotSupported);
    const DSGridRowList& rowList = grid.getRows();
    const std::vector<const DSGridGroup*> rows = outerGroups(rowList);
    const std::vector<const DSGridGroup*> columns = outerGroups(grid.getColumns());
    const DSGridRow& totalRow = *rowList.rowAt(grid.getRowCount() - 1);
    const int32_t totalColumn = grid.getColumnCount() - 1;
    const std::vector<const DSGridGroup*>& series = layout.byColumns ? columns : rows;
    const std::vector<const DSGridGroup*>& across = layout.byColumns ? rows : columns;
    for (const DSGridGroup* group : series) {
        CString label;
        if (const uint32_t status = labelOf(*group, label))
            return status;
        const int32_t chartRow = labelIndex(chart, label, true);
        if (!layout.subdivide) {
            const uint32_t status = layout.byColumns
                ? addCell(totalRow, group->getIndex(), summary, chart, chartRow, 0)
                : addCell(*rowList.rowAt(group->getIndex()), totalColumn, summary, chart, chartRow, 0);
            if (status)
                return status;
            continue;
        }
        for (const DSGridGroup* other : across) {
            CString otherLabel;
            if (const uint32_t status = labelOf(*other, otherLabel))
                return status;
            const int32_t chartColumn = labelIndex(chart, otherLabel, false);
            const DSGridRow& row = *rowList.rowAt(layout.byColumns ? other->getIndex() : group->getIndex());
            const int32_t column = layout.byColumns ? group->getIndex() : other->getIndex();
            if (const uint32_t status = addCell(row, column, summary, chart, chartRow, chartColumn))
                return status;
        }
    }
    return Status::Ok;
}
