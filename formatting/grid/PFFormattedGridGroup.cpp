/*
 * Keeps the rows and columns of a formatted grid as lists of cells and connects them to the value
 * grid. Sizes flow from the cells up to the group in computeSize, while positions flow back down
 * through setTop and setLeft. getValueGroup finds the matching value-grid entry by index, and the
 * level, group value and total label build on it. storeRecord writes the resulting place, size and
 * colour to an archive.
 */
#include "formatting/grid/PFFormattedGridGroup.h"

#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "formatting/grid/PFFormattedGridCell.h"
#include "formatting/grid/PFFormattedGridObject.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>

void PFFormattedGridGroup::addCell(PFFormattedGridCell* cell)
{
    static_cast<void>(cells.add(cell));
}

void PFFormattedGridGroup::removeCell(PFFormattedGridCell* cell)
{
    static_cast<void>(cells.remove(cell, false));
}

uint16_t PFFormattedGridGroup::getLevel() const
{
    const DSGridGroup* valueGroup = getValueGroup();
    // Without a value group or grid the answer is 0, the same level the drawing code looks for in
    // a grand total.
    return valueGroup && grid ? grid->axisLevel(*valueGroup) : 0;
}

RDReportObject* PFFormattedGridGroup::getTotalLabelObject() const
{
    if (!group || cells.getSize() == 0 || !grid)
        return nullptr;
    // The level is judged against the number of levels on the group's own axis.
    const int32_t levels = isRowGroup() ? grid->rowCount : grid->columnCount;
    return PFFormattedGridObject::showsTotalLabel(group, getLevel(), levels) ? group->getTotalLabel() : nullptr;
}

DSDataValue* PFFormattedGridGroup::getGroupValue() const
{
    // A group without cells has no value, even if its index matches an entry in the value grid.
    const DSGridGroup* valueGroup = cells.getSize() > 0 ? getValueGroup() : nullptr;
    return valueGroup ? valueGroup->getValue(1) : nullptr;
}

uint32_t PFFormattedGridGroup::storeRecord(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    const bool row = isRowGroup();
    const RDGridObject* gridObject = grid ? grid->getGridReportObject() : nullptr;
    // The stored index counts the label rows or columns ahead of the cells: a row at list position
    // 3 behind 2 column-label rows is written as 5.
    const int32_t before = !gridObject ? 0
        : row                          ? gridObject->getColumnLabelRowCount(true)
                                       : gridObject->getRowLabelColumnCount(true);
    // Each step runs only while status is 0, so the first failure skips the rest, endRecord
    // included, and is returned. The order of the writes is the record's layout.
    uint32_t status = archive.beginRecord(row ? RowRecord : ColumnRecord, RecordVersion, 1);
    if (!status)
        status = archive.writePackedLong(x + xOffset);
    if (!status)
        status = archive.writePackedLong(y + yOffset);
    if (!status)
        status = archive.writePackedLong(width);
    if (!status)
        status = archive.writePackedLong(height);
    if (!status)
        status = archive.writeDword(group ? group->getColour() : RDGridGroup::NoColour);
    if (!status)
        status = WriteRecordNumber(archive, static_cast<uint32_t>(before + listPosition),
            row ? RowRecord : ColumnRecord, u"index");
    // The grand total's condition groups on no field.
    const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
    // Writes 1 for a group without a condition or whose condition has no field, and 0 otherwise.
    if (!status)
        status = archive.writeByte(condition && condition->getField() ? 0 : 1);
    if (!status)
        status = archive.endRecord();
    return status;
}

void PFFormattedGridRow::computeSize()
{
    height = 0;
    width = 0;
    // A row is as high as its tallest cell and as wide as its cells plus the lines between them:
    // three cells of 1000 with a line width of 20 give 3040. The grid must be set once there is
    // more than one cell.
    for (int32_t i = 0; i < cells.getSize(); ++i) {
        height = std::max(height, cells.at(i)->height);
        width += cells.at(i)->width;
    }
    if (cells.getSize() > 1)
        width += (cells.getSize() - 1) * grid->lineWidth(GridLine::CellsVertical);
}

DSGridGroup* PFFormattedGridRow::getValueGroup() const
{
    DSValueGrid* values = grid ? grid->getValueGrid() : nullptr;
    // The index is checked against the current row count, so a row beyond the value grid yields
    // null.
    return values && index < values->getRowCount() ? values->getRow(index, true) : nullptr;
}

void PFFormattedGridRow::setTop(int32_t top)
{
    y = top;
    // Cells keep their own copy of the position, so they have to move with the row; a cell added
    // later is not placed by this call.
    for (int32_t i = 0; i < cells.getSize(); ++i)
        cells.at(i)->y = top;
}

void PFFormattedGridColumn::computeSize()
{
    width = 0;
    height = 0;
    // The row's rule with the axes swapped: heights of 300, 200 and 200 with a line width of 20
    // add up to 740, and the widest cell sets the width.
    for (int32_t i = 0; i < cells.getSize(); ++i) {
        width = std::max(width, cells.at(i)->width);
        height += cells.at(i)->height;
    }
    if (cells.getSize() > 1)
        height += (cells.getSize() - 1) * grid->lineWidth(GridLine::CellsHorizontal);
}

DSGridGroup* PFFormattedGridColumn::getValueGroup() const
{
    DSValueGrid* values = grid ? grid->getValueGrid() : nullptr;
    return values && index < values->getColumnCount() ? values->getColumn(index, true) : nullptr;
}

void PFFormattedGridColumn::setLeft(int32_t left)
{
    x = left;
    for (int32_t i = 0; i < cells.getSize(); ++i)
        cells.at(i)->x = left;
}
