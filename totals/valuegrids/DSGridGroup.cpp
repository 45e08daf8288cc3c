/*
 * Keeps the header tree of a value grid and the cell array of each row. Headers hold counted uses
 * of their values and plain links to parents and children, while a row owns its cells and deletes
 * them with itself. Cells enter through setCell, which makes or grows the array, and compactCells
 * later packs them to the front. From then on a slot number may be lower than the column index of
 * its cell, so lookups go by the index stored in the cell.
 */
#include "totals/valuegrids/DSGridGroup.h"

#include "data/values/DSDataValue.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridObjectView.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(DSGridGroupList, CSObjectArray)
IMPLEMENT_DYNAMIC(DSGridGroup, CSObject)
IMPLEMENT_DYNAMIC(DSGridColumn, DSGridGroup)
IMPLEMENT_DYNAMIC(DSGridRow, DSGridGroup)
IMPLEMENT_DYNAMIC(DSGridRowList, CSObjectArray)
IMPLEMENT_DYNAMIC(DSGridColumnList, CSObjectArray)

DSGridGroup* DSGridGroupList::groupAt(int32_t index) const
{
    return static_cast<DSGridGroup*>(getAt(index));
}

DSGridGroup::DSGridGroup(uint16_t level, uint16_t index) : m_level(level), m_index(index) {}

DSGridGroup::~DSGridGroup()
{
    for (DSDataValue*& value : m_values) {
        if (value)
            value->release();
        value = nullptr;
    }
}

void DSGridGroup::setValue(int32_t which, DSDataValue* value)
{
    // `which` counts from 1 and must be 1 to 3, as it indexes the array directly.
    DSDataValue*& slot = m_values[which - 1];
    if (slot == value)
        return;
    // The new use is added before the old one is dropped, so the new value stays alive even if
    // only the old one was keeping it.
    if (value)
        value->addRef();
    if (slot)
        slot->release();
    slot = value;
}

void DSGridGroup::setOthers(bool others)
{
    m_flags = others ? uint16_t(m_flags | OthersFlag) : uint16_t(m_flags & ~OthersFlag);
}

void DSGridGroup::setHidden(bool hidden)
{
    m_flags = hidden ? uint16_t(m_flags | HiddenFlag) : uint16_t(m_flags & ~HiddenFlag);
}

DSGridGroup* DSGridGroup::findAncestorAtLevel(uint16_t level) const
{
    // The search starts at the parent, so the group itself never matches. It relies on levels
    // falling towards the root: with ancestors of levels 3, 2 and 0, a search for 1 passes 3 and 2
    // and gives up at 0.
    for (DSGridGroup* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor->m_level == level)
            return ancestor;
        if (ancestor->m_level < level)
            return nullptr;
    }
    return nullptr;
}

bool DSGridGroup::isInSameDimension(const DSGridGroup& parent, const DSGridGroup& child,
    const DSGridObjectView& gridObject)
{
    // Only `parent` decides between row and column dimensions; `child` is taken to be of the same
    // kind.
    if (parent.isRow())
        return gridObject.getRowDimension(parent.m_level) == gridObject.getRowDimension(child.m_level);
    return gridObject.getColumnDimension(parent.m_level) == gridObject.getColumnDimension(child.m_level);
}

int32_t DSGridGroup::countShownLevels(const DSGridObjectView& gridObject, bool row) const
{
    int32_t shown = 0;
    // The group's own level is left out: a level 3 group with level 1 suppressed counts levels 0
    // and 2 and gives 2.
    for (int32_t level = 0; level < m_level; ++level) {
        if (!gridObject.suppressesLabel(row, level))
            ++shown;
    }
    return shown;
}

int32_t DSGridColumn::countShownLabelLevels(const DSGridObjectView& gridObject) const
{
    return countShownLevels(gridObject, false);
}

DSGridRow::DSGridRow(DSValueGrid* grid, uint16_t level, uint16_t index) : DSGridGroup(level, index), m_grid(grid) {}

DSGridRow::~DSGridRow()
{
    for (int32_t slot = 0; slot < m_slotCount; ++slot)
        delete m_cells[slot];
    delete[] m_cells;
}

int32_t DSGridRow::countShownLabelLevels(const DSGridObjectView& gridObject) const
{
    return countShownLevels(gridObject, true);
}

DSGridCell* DSGridRow::findCell(int32_t columnIndex) const
{
    if (!m_cells || m_slotCount == 0 || columnIndex < 0)
        return nullptr;
    // Packing only moves cells to lower slots, so the search runs downwards. With cells of columns
    // 0, 2 and 5 in three slots, column 2 starts at slot 2, finds 5 there and matches in slot 1;
    // column 4 runs through to slot 0 and gives null.
    for (int32_t slot = std::min(columnIndex, m_slotCount - 1); slot >= 0; --slot) {
        DSGridCell* cell = m_cells[slot];
        if (!cell)
            return nullptr;
        if (cell->getColumnIndex() == columnIndex)
            return cell;
    }
    return nullptr;
}

uint32_t DSGridRow::setCell(int32_t columnIndex, DSGridCell* cell)
{
    // A null cell is accepted but does not clear the slot; removeCell does that.
    if (!cell)
        return 0;
    if (columnIndex < 0 || columnIndex > MaxColumnIndex)
        return Status::NotSupported;
    if (!m_cells) {
        const int32_t columns = m_grid ? m_grid->getColumnCount() : 0;
        // In a grid of 4 columns, index 1 makes 4 slots and index 6 makes 7.
        if (uint32_t status = allocateCells(std::max(columns, columnIndex + 1)))
            return status;
    }
    if (columnIndex >= m_slotCount) {
        // Every column of the grid keeps its slot, however many there are.
        const int32_t columns = m_grid ? m_grid->getColumnCount() : 0;
        if (uint32_t status = resizeCells(std::max(columns, columnIndex + 1)))
            return status;
    }
    // After growth this slot is empty: the packed cells fill at most the old slot count, and
    // columnIndex lies at or beyond it.
    delete m_cells[columnIndex];
    m_cells[columnIndex] = cell;
    return 0;
}

void DSGridRow::removeCell(int32_t columnIndex)
{
    DSGridCell* cell = findCell(columnIndex);
    if (!cell)
        return;
    // The slot is found by pointer because it need not equal the column index. The cell then
    // belongs to the caller, who must already hold its pointer.
    for (int32_t slot = 0; slot < m_slotCount; ++slot) {
        if (m_cells[slot] == cell) {
            m_cells[slot] = nullptr;
            return;
        }
    }
}

uint32_t DSGridRow::resizeCells(int32_t count)
{
    // The new array starts out all null, so slots left over read as empty. On failure the old
    // array is still in place.
    auto* cells = new (std::nothrow) DSGridCell*[static_cast<size_t>(std::max(count, 0))]();
    if (!cells)
        return Status::MemoryFull;
    int32_t next = 0;
    for (int32_t slot = 0; slot < m_slotCount; ++slot) {
        // Slots A, null, B resized to 4 become A, B, null, null.
        if (m_cells[slot] && next < count)
            cells[next++] = m_cells[slot];
    }
    delete[] m_cells;
    m_cells = cells;
    m_slotCount = count;
    return 0;
}

int32_t DSGridRow::cellCount() const
{
    int32_t count = 0;
    for (int32_t slot = 0; slot < m_slotCount; ++slot) {
        if (m_cells[slot])
            ++count;
    }
    return count;
}

uint32_t DSGridRow::compactCells()
{
    const int32_t count = cellCount();
    // Only a row with gaps is reallocated. One with no cells at all ends up with a slot count of
    // 0.
    return count < m_slotCount ? resizeCells(count) : 0;
}

uint32_t DSGridRow::finishCells()
{
    for (int32_t slot = 0; slot < m_slotCount; ++slot) {
        if (!m_cells[slot])
            continue;
        if (uint32_t status = m_cells[slot]->finish())
            return status;
    }
    return 0;
}

uint32_t DSGridRow::allocateCells(int32_t count)
{
    // An existing array is kept whatever its size, and a count of 0 or less makes none; both
    // return 0.
    if (m_cells || count <= 0)
        return 0;
    m_cells = new (std::nothrow) DSGridCell*[static_cast<size_t>(count)]();
    if (!m_cells)
        return Status::MemoryFull;
    m_slotCount = count;
    return 0;
}

void DSGridRow::replaceCells(DSGridCell** cells, int32_t count)
{
    // Cells of the old array must already be in `cells` or held elsewhere, because the row loses
    // track of them here.
    delete[] m_cells;
    m_cells = cells;
    m_slotCount = cells ? count : 0;
}

uint32_t DSGridRow::getTotalValue(const RDFieldDefinition* summaryField, double& value, bool& isNull) const
{
    // The last slot is taken as the total. Since an empty one returns 0 without writing, callers
    // must set `value` and `isNull` beforehand.
    if (!m_cells || m_slotCount == 0 || !m_cells[m_slotCount - 1])
        return 0;
    return m_cells[m_slotCount - 1]->getValueAsDouble(summaryField, value, isNull);
}
