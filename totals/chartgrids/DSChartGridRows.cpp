/*
 * Turns one record into one value-grid row, and picks a highlighting colour from a group's
 * summary. DSDetailValueGridTotaller::addRecordRow drives the helpers in order: a new row is
 * inserted and labelled, then its cells are filled, then its colour is chosen. The helpers read
 * fields through readValue, so a null value reaches them as a null pointer with an Ok status.
 * Results go into the caller's grid, and nothing is kept here between records.
 * DSTotaller::chooseSummaryColour stands apart from that path and works on a value and a totaller
 * node instead of a record.
 */
#include "totals/chartgrids/DSChartGridRows.h"

#include "totals/chartgrids/DSDetailValueGridTotaller.h"
#include "totals/tree/DSTotaller.h"

#include "data/records/DSRecord.h"
#include "data/values/DSDataValue.h"
#include "data/values/DSValueTextServices.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "totals/chartgrids/DSValueGridDefinitionView.h"
#include "totals/tree/DSTotallerNode.h"
#include "totals/valuegrids/DSGridValueBase.h"

namespace {

// The bytes of the record's value of `field`; none for a null value.
uint32_t readValue(DSRecord& record, RDFieldDefinition* field, const void*& bytes)
{
    bytes = nullptr;
    DSFieldDataValue* value = nullptr;
    // Only a failing field lookup is returned as an error; a value whose pointer cannot be had
    // counts as null.
    if (const uint32_t status = record.getFieldValue(field, value))
        return status;
    if (value && value->getValuePointer(bytes) != Status::Ok)
        bytes = nullptr;
    return Status::Ok;
}

uint32_t setRowLabel(const DSValueGridDefinitionView& view, DSGridValueBase& grid, DSRecord& record, uint32_t row)
{
    // Without an "on change of" field the label is the zero-based row number, and no row value is
    // added.
    RDFieldDefinition* field = view.getConditionFieldCount() > 0 ? view.getConditionField(0) : nullptr;
    if (!field) {
        CSString number;
        number.formatUnsignedLong(row, false, 0);
        grid.setRowLabel(static_cast<int32_t>(row), number);
        return Status::Ok;
    }
    const void* bytes = nullptr;
    if (const uint32_t status = readValue(record, field, bytes))
        return status;
    CString text;
    bool made = false;
    if (bytes && FormatValueText(field->getValueType(), bytes, text, made) != Status::Ok)
        text.Empty();
    // A null value still gets a label, an empty one, but adds no row value.
    grid.setRowLabel(static_cast<int32_t>(row), made ? text : CString());
    if (!bytes)
        return Status::Ok;
    DSCachedDataValue* key = nullptr;
    if (const uint32_t status = DSCachedDataValue::make(field, bytes, key))
        return status;
    // This reference is the function's own, held across addRowValue; the release after it balances
    // it whether or not the value was added.
    key->addRef();
    int32_t index = 0;
    const bool added = grid.addRowValue(key, index);
    key->release();
    return added ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t fillRowCells(const DSValueGridDefinitionView& view, DSGridValueBase& grid, DSRecord& record, uint32_t row)
{
    for (uint16_t i = 0; i < view.getValueFieldCount(); ++i) {
        RDFieldDefinition* field = view.getValueField(i);
        if (!field)
            break;
        const void* bytes = nullptr;
        if (const uint32_t status = readValue(record, field, bytes))
            return status;
        grid.addFieldValue(static_cast<int32_t>(row), i, 0, bytes, field->getValueType());
        // Column names come from the view alone, so setting them once, with row 0, is enough.
        if (row == 0)
            grid.setColumnLabel(i, view.getValueName(i));
    }
    return Status::Ok;
}

uint32_t chooseRowColour(const DSValueGridDefinitionView& view, DSGridValueBase& grid, DSRecord& record, uint32_t row)
{
    for (uint16_t item = 0; item < view.getHighlightingCount(); ++item) {
        RDFieldDefinition* field = view.getHighlightingField(item);
        if (!field)
            continue;
        const void* bytes = nullptr;
        if (const uint32_t status = readValue(record, field, bytes))
            return status;
        // Null values are tested too, as null bytes. The first match ends the search: if items 0
        // and 2 both match, item 0 gives the colour.
        const uint32_t colour = view.testHighlighting(item, bytes, field->getValueType());
        if (colour != DSValueGridDefinitionView::NoColour) {
            grid.setKeyMapEntry(static_cast<uint16_t>(row), true, colour);
            break;
        }
    }
    return Status::Ok;
}

} // namespace

uint32_t DSDetailValueGridTotaller::addRecordRow(const DSValueGridDefinitionView& view, DSGridValueBase& grid,
    DSRecord& record, uint32_t row)
{
    if (row > LastRecordRow)
        return Status::Ok;
    const int32_t index = static_cast<int32_t>(row);
    // Only a row the grid does not have yet is inserted and labelled. With 3 rows present, row 3
    // is new, while row 2 just has its cells and colour written again.
    if (index >= grid.getNumberOfRows()) {
        if (row == 0)
            grid.clear();
        if (index == grid.getNumberOfRows() && !grid.insertRow(index))
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = setRowLabel(view, grid, record, row))
            return status;
    }
    // This status is held back so that the colour is still chosen; a failure of the colour is
    // returned ahead of it.
    const uint32_t status = fillRowCells(view, grid, record, row);
    if (view.getHighlightingCount() > 0)
        if (const uint32_t failed = chooseRowColour(view, grid, record, row))
            return failed;
    return status;
}

uint32_t DSTotaller::chooseSummaryColour(const DSValueGridDefinitionView& view, const DSTotallerNode* node,
    const void* value, DSGridValueBase& grid, uint32_t row, bool set)
{
    RDFieldDefinition* condition = view.getConditionFieldCount() > 0 ? view.getConditionField(0) : nullptr;
    if (view.getHighlightingCount() == 0 || !condition)
        return ReportError(Status::NotSupported);
    uint32_t colour = DSValueGridDefinitionView::NoColour;
    for (uint16_t item = 0; item < view.getHighlightingCount(); ++item) {
        // The given value is read as the condition field's type. The node's summary is tried
        // within the same item, so item 0 matching the summary wins over item 1 matching the
        // value.
        colour = view.testHighlighting(item, value, condition->getValueType());
        if (colour == DSValueGridDefinitionView::NoColour && node && view.getValueFieldCount() == 1 && set) {
            RDFieldDefinition* summary = view.getValueField(0);
            const void* bytes = nullptr;
            if (summary && node->getSummaryValue(summary, bytes) == Status::Ok)
                colour = view.testHighlighting(item, bytes, summary->getValueType());
        }
        if (colour != DSValueGridDefinitionView::NoColour)
            break;
    }
    if (colour != DSValueGridDefinitionView::NoColour)
        grid.setKeyMapEntry(static_cast<uint16_t>(row), set, colour);
    return Status::Ok;
}
