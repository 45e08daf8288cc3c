/*
 * Fills a chart's value grid from the tree of totalled groups, or from the records under one tree
 * node. fillValueGrid is the entry: it makes a definition view from the grid's report object and
 * chooses by the view's kind between group summaries, one row per record, and totals freshly
 * accumulated from records. Each path first finds the node that covers the record position, then
 * writes labels and cells into the caller's grid. Failures come back as status codes, and rows
 * written before a failure stay in the grid.
 */
#include "totals/chartgrids/DSChartGridFilling.h"

#include "data/values/DSDataValue.h"
#include "data/values/DSValueTextServices.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/chartgrids/DSChartGridRows.h"
#include "totals/chartgrids/DSDetailValueGridTotaller.h"
#include "totals/chartgrids/DSValueGridDefinitionView.h"
#include "totals/tree/DSDetailTotallerInfo.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerNode.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <algorithm>

namespace {

// A group's value, or the value its text reads as in the first "on
// change of" field's type; none (the caller releases one given).
uint32_t groupValue(const DSTotaller& totaller, const DSTotallerNode& node, const DSValueGridDefinitionView& view,
    CString& text, DSCachedDataValue*& value)
{
    value = nullptr;
    // On success the node may give a value, only a text, or neither; the parsing below is for the
    // text-only case.
    if (const uint32_t status = totaller.getNodeGroupValue(text, value, node))
        return status;
    RDFieldDefinition* field = view.getConditionFieldCount() > 0 ? view.getConditionField(0) : nullptr;
    if (value || text.IsEmpty() || !field)
        return Status::Ok;
    // Text that does not parse is no error: the caller gets Ok with a null value and can still use
    // the text as a label.
    void* parsed = nullptr;
    if (ParseValueText(field->getValueType(), text, parsed) != Status::Ok || !parsed)
        return Status::Ok;
    const uint32_t status = DSCachedDataValue::make(field, parsed, value);
    // Freed before the status is looked at, so the buffer is given back whether or not make
    // succeeded.
    FreeValueBuffer(parsed);
    if (status)
        return status;
    // This is the reference the caller must release, as ReleasedValue does.
    value->addRef();
    return Status::Ok;
}

// Holds one reference and gives it up on every way out of a scope, early error returns included.
// Do not copy it: both copies would release the same reference.
struct ReleasedValue {
    DSCachedDataValue* value = nullptr;
    ~ReleasedValue()
    {
        if (value)
            value->release();
    }
};

// Null stands for both a missing value and one whose bytes cannot be had, so callers need no
// separate check.
const void* bytesOf(DSCachedDataValue* value)
{
    const void* bytes = nullptr;
    if (!value || value->getValuePointer(bytes) != Status::Ok)
        return nullptr;
    return bytes;
}

// Each value field's summary of `node` into cell (row, field), value
// number `valueNumber` (or cell (row, column, field) when `column` >= 0).
void putSummaries(const DSValueGridDefinitionView& view, const DSTotallerNode& node, DSGridValueBase& grid, int32_t row,
    int32_t column)
{
    for (uint16_t i = 0; i < view.getValueFieldCount(); ++i) {
        RDFieldDefinition* summary = view.getValueField(i);
        if (!summary)
            break;
        // A summary that cannot be read still puts a cell, with null bytes, so the later fields
        // keep their places.
        const void* bytes = nullptr;
        if (node.getSummaryValue(summary, bytes) != Status::Ok)
            bytes = nullptr;
        // With no column given, field i becomes column i and holds a single value, number 0. With
        // a column, all fields share that one cell and i tells them apart.
        if (column < 0)
            grid.addFieldValue(row, i, 0, bytes, summary->getValueType());
        else
            grid.addFieldValue(row, column, i, bytes, summary->getValueType());
    }
}

// The grandchildren of `child` as the columns of `row`; a group text seen
// in an earlier row keeps its column.
uint32_t putColumns(const DSTotaller& totaller, const DSValueGridDefinitionView& view, const DSTotallerNode& child,
    DSGridValueBase& grid, int32_t row)
{
    const uint32_t columns = std::min(child.getChildCount(), MaxGroupRows);
    for (uint32_t c = 0; c < columns; ++c) {
        std::unique_ptr<DSTotallerNode> grandchild;
        if (const uint32_t status = child.getChildNode(c, grandchild))
            return status;
        if (!grandchild)
            break;
        CString text;
        ReleasedValue value;
        if (const uint32_t status = totaller.getNodeGroupValue(text, value.value, *grandchild))
            return status;
        // If the first row has the groups A and C, they take columns 0 and 1. A second row with B
        // and C then puts B in a new column 2 and C in column 1 again.
        int32_t column = 0;
        if (!grid.findColumnLabel(text, column, false)) {
            column = grid.getNumberOfColumns();
            // Goes on instead of stopping, because a later grandchild may match a column that
            // already exists and still needs its cell filled.
            if (static_cast<uint32_t>(column) >= MaxGroupRows)
                continue;
            if (!grid.insertColumn(column))
                return ReportError(Status::MemoryFull);
            grid.setColumnLabel(column, text);
        }
        putSummaries(view, *grandchild, grid, row, column);
    }
    return Status::Ok;
}

} // namespace

// Makes one row per child of the node found, after an optional grand total row. With fewer than
// two condition fields the columns are the value fields; with two or more, a child's own children
// can become the columns.
uint32_t DSTotaller::fillGroupValueGrid(const DSValueGridDefinitionView& view, uint16_t levelOffset, uint16_t level,
    uint32_t position, DSGridValueBase& grid) const
{
    const uint16_t conditions = view.getConditionFieldCount();
    const bool grandTotal = view.hasGrandTotal();
    if (conditions == 0 && !grandTotal)
        return Status::Ok;
    // Comes after the check above, so a view with neither conditions nor a grand total leaves the
    // grid's old content as it was.
    grid.clear();
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = getNodeForRecord(level, position, node, true))
        return status;
    if (!node)
        return Status::Ok;
    // Without condition fields there are no group rows, and the grand total is the only row.
    const uint32_t rows = conditions == 0 ? 0 : std::min(node->getChildCount(), MaxGroupRows);
    // The names of the values' columns, when each value is a column.
    const bool valueColumns = conditions < 2;
    // Stops at the first missing value field, as putSummaries does, so labels and cells cover the
    // same columns.
    if (valueColumns)
        for (uint16_t i = 0; i < view.getValueFieldCount() && view.getValueField(i); ++i)
            grid.setColumnLabel(i, view.getValueName(i));
    int32_t row = 0;
    if (grandTotal) {
        if (!grid.insertRow(0))
            return ReportError(Status::MemoryFull);
        grid.setRowLabel(0, CString());
        if (valueColumns)
            putSummaries(view, *node, grid, 0, -1);
        // Moves the groups down by one: child r then goes to row r + 1.
        row = 1;
    }
    // The tree counts group levels from 1 (the report is 0): the chart's
    // last charted level is its own plus its number of groups.
    const int32_t lastLevel = static_cast<int32_t>(level) + levelOffset;
    for (uint32_t r = 0; r < rows; ++r, ++row) {
        std::unique_ptr<DSTotallerNode> child;
        if (const uint32_t status = node->getChildNode(r, child))
            return status;
        if (!child)
            break;
        CString text;
        ReleasedValue value;
        if (const uint32_t status = groupValue(*this, *child, view, text, value.value))
            return status;
        if (!grid.insertRow(row))
            return ReportError(Status::MemoryFull);
        grid.setRowLabel(row, text);
        if (value.value && !grid.appendRowValue(value.value))
            return ReportError(Status::MemoryFull);
        // Colours are chosen here only when there is a single condition field. The value is held
        // until the end of this pass, so its bytes can be used during the call.
        if (conditions == 1 && view.getHighlightingCount() > 0)
            if (const uint32_t status = chooseSummaryColour(view, child.get(), bytesOf(value.value), grid,
                    static_cast<uint32_t>(row), true))
                return status;
        if (static_cast<int32_t>(child->getLevel()) == lastLevel || !child->hasChildren() || conditions < 2)
            putSummaries(view, *child, grid, row, -1);
        else if (const uint32_t status = putColumns(*this, view, *child, grid, row))
            return status;
    }
    return Status::Ok;
}

// Record i of the node goes to row i: with a first record number of 40 and three records, 40 to 42
// fill rows 0 to 2. Records beyond MaxGroupRows are left out without an error.
uint32_t DSTotaller::fillDetailRows(const DSValueGridDefinitionView& view, uint32_t position, DSGridValueBase& grid,
    DSGridRecordSource& records) const
{
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = getNodeForRecord(view.getGroupLevel(), position, node, true))
        return status;
    if (!node)
        return ReportError(Status::NotSupported);
    const uint32_t first = node->getFirstRecordNumber();
    const uint32_t count = std::min(node->getRecordCount(), MaxGroupRows);
    for (uint32_t i = 0; i < count; ++i) {
        DSRecord* record = nullptr;
        if (const uint32_t status = records.readRecord(first + i, record))
            return status;
        if (!record)
            break;
        if (const uint32_t status = DSDetailValueGridTotaller::addRecordRow(view, grid, *record, i))
            return status;
    }
    return Status::Ok;
}

// Runs a separate detail totaller over the node's records and lets it write the grid at the end.
// Unlike fillDetailRows, it reads all the records, with no MaxGroupRows limit, and leaves out
// those whose conditions do not hold.
uint32_t DSTotaller::fillDetailChart(const DSValueGridDefinitionView& view, uint32_t position, DSGridValueBase& grid,
    DSGridRecordSource& records) const
{
    const CSObject* object = grid.getReportObject();
    DSDetailTotallerInfo::Description description;
    if (!object || !view.describeDetailTotals(description))
        return ReportError(Status::NotSupported);
    DSDetailTotallerInfo* info = nullptr;
    if (const uint32_t status = DSDetailTotallerInfo::create(description, info))
        return status;
    std::unique_ptr<DSDetailValueGridTotaller> detail;
    // The totaller is handed a view of its own, because `view` is only borrowed from the caller.
    const uint32_t made = DSDetailValueGridTotaller::createDetailTotaller(detail, info, false, object,
        MakeValueGridDefinitionView(*object), nullptr);
    // Drops this function's reference before the result is checked, so it is given up on failure
    // too.
    info->release();
    if (made)
        return made;
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = getNodeForRecord(view.getGroupLevel(), position, node, true))
        return status;
    // A position without a node is not an error here: the grid is left unfilled.
    if (!node)
        return Status::Ok;
    const uint32_t first = node->getFirstRecordNumber();
    for (uint32_t i = 0; i < node->getRecordCount(); ++i) {
        DSRecord* record = nullptr;
        if (const uint32_t status = records.readRecord(first + i, record))
            return status;
        if (!record)
            break;
        bool hold = true;
        if (const uint32_t status = records.conditionsHold(*record, hold))
            return status;
        if (hold)
            if (const uint32_t status = detail->accumulateDetail(*record, 0))
                return status;
    }
    // Must follow the loop, since the grid is written from what all the records have accumulated.
    return detail->finishDetail(grid);
}

uint32_t DSTotaller::fillValueGrid(uint32_t position, DSGridValueBase& grid, DSGridRecordSource& records) const
{
    const CSObject* object = grid.getReportObject();
    const std::unique_ptr<DSValueGridDefinitionView> view = object ? MakeValueGridDefinitionView(*object) : nullptr;
    if (!view)
        return ReportError(GridFillFailed, Status::NotSupported);
    uint32_t status = Status::Ok;
    switch (view->getKind()) {
    case DSValueGridDefinitionView::DetailKind:
        status = view->isOneRowPerRecord() ? fillDetailRows(*view, position, grid, records)
                                           : fillDetailChart(*view, position, grid, records);
        break;
    case DSValueGridDefinitionView::GroupKind:
        // The number of condition fields serves as the level offset, which puts the last charted
        // level that many levels below the chart's own.
        status = fillGroupValueGrid(*view, view->getConditionFieldCount(), view->getGroupLevel(), position, grid);
        break;
    default:
        // A cross-tab chart is filled from its cross-tab's grid, which the
        // totaller does not build here.
        status = Status::NotSupported;
        break;
    }
    // Whatever the chosen path returned, a failure is reported as GridFillFailed with the first
    // status as its cause.
    return status ? ReportError(GridFillFailed, status) : Status::Ok;
}
