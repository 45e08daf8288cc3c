/*
 * Answers where a cell lies in its grid and what result it holds. Position goes through the row:
 * the row knows the grid, and the grid's column list turns the cell's column index into a column,
 * so a cell without a row falls back to zeros and nulls. A cross-tab cell keeps its results in a
 * summary union that mergeFrom sets up on first use, finish closes and the getValue calls read; an
 * OLAP cell hands out its own number.
 */
#include "totals/valuegrids/DSGridCell.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "totals/valuegrids/DSGridGroup.h"
#include "totals/valuegrids/DSValueGrid.h"

IMPLEMENT_DYNAMIC(DSGridCell, CSObject)
IMPLEMENT_DYNAMIC(DSCrossTabGridCell, DSGridCell)
IMPLEMENT_DYNAMIC(DSOLAPGridCell, DSGridCell)

namespace {

// The integer, number and currency types read as numbers.
bool isNumericSummary(const RDFieldDefinition* field)
{
    if (!field)
        return false;
    const int32_t type = field->getValueType();
    // Both ends count: 0 and 7 are numeric, 8 is not. A null field has already been answered as
    // not numeric.
    return type >= 0 && type <= 7;
}

} // namespace

uint32_t DSGridCell::mergeFrom(DSGridCell*)
{
    return 0;
}

uint32_t DSGridCell::finish()
{
    return 0;
}

uint32_t DSGridCell::getValue(const RDFieldDefinition*, const void*& value)
{
    value = nullptr;
    return 0;
}

uint32_t DSGridCell::getValueAsDouble(const RDFieldDefinition*, double& value, bool& isNull)
{
    value = 0.0;
    isNull = true;
    return 0;
}

DSValueGrid* DSGridCell::getGrid() const
{
    return m_row ? m_row->getGrid() : nullptr;
}

uint16_t DSGridCell::getRowLevel() const
{
    // A cell without a row gives the same 0 as a cell in a row of level 0.
    return m_row ? m_row->getLevel() : 0;
}

uint16_t DSGridCell::getRowIndex() const
{
    return m_row ? m_row->getIndex() : 0;
}

DSDataValue* DSGridCell::getRowValue(int32_t which) const
{
    return m_row ? m_row->getValue(which) : nullptr;
}

bool DSGridCell::isOthersRow() const
{
    return m_row && m_row->isOthers();
}

DSGridColumn* DSGridCell::getColumn() const
{
    DSValueGrid* grid = getGrid();
    // The cell stores a number, not a column pointer, so the index is checked against the current
    // column count at each call.
    if (!grid || m_columnIndex >= grid->getColumnCount())
        return nullptr;
    return grid->getColumns().columnAt(m_columnIndex);
}

uint16_t DSGridCell::getColumnLevel() const
{
    DSGridColumn* column = getColumn();
    return column ? column->getLevel() : 0;
}

DSDataValue* DSGridCell::getColumnValue(int32_t which) const
{
    DSGridColumn* column = getColumn();
    return column ? column->getValue(which) : nullptr;
}

bool DSGridCell::isScratchCell() const
{
    DSValueGrid* grid = getGrid();
    return grid && grid->getScratchCell() == this;
}

uint32_t DSCrossTabGridCell::mergeFrom(DSGridCell* other)
{
    // The union is set up before `other` is looked at, so merging a null or a cell of another kind
    // still leaves this one initialized and returns 0.
    if (m_union.getState() == DSSummaryUnion::Empty) {
        auto* grid = dynamic_cast<DSCrossTabGrid*>(getGrid());
        if (uint32_t status = m_union.initialize(grid ? grid->getSummaryInfoList() : nullptr))
            return status;
    }
    auto* cell = dynamic_cast<DSCrossTabGridCell*>(other);
    return cell ? m_union.mergeUnion(cell->m_union) : 0;
}

uint32_t DSCrossTabGridCell::finish()
{
    return m_union.getState() == DSSummaryUnion::Empty ? 0 : m_union.finish();
}

uint32_t DSCrossTabGridCell::getValue(const RDFieldDefinition* summaryField, const void*& value)
{
    if (m_union.getState() == DSSummaryUnion::Empty) {
        // The two readings of an empty cell differ: here a numeric summary gets a zero, while
        // getValueAsDouble reports null.
        value = isNumericSummary(summaryField) ? DSSummaryUnion::zeroMarker() : nullptr;
        return 0;
    }
    return m_union.getResultPointer(summaryField, value);
}

uint32_t DSCrossTabGridCell::getValueAsDouble(const RDFieldDefinition* summaryField, double& value, bool& isNull)
{
    if (m_union.getState() == DSSummaryUnion::Empty) {
        value = 0.0;
        isNull = true;
        return 0;
    }
    return m_union.getResultAsDouble(summaryField, value, isNull);
}

uint32_t DSCrossTabGridCell::attachSummaryUnion(DSSummaryUnion& summaryUnion)
{
    m_union.takeFrom(summaryUnion);
    return 0;
}

uint32_t DSOLAPGridCell::getValue(const RDFieldDefinition*, const void*& value)
{
    // The pointer leads into the cell itself, so it lasts only as long as the cell and shows later
    // setNumber calls. The summary field plays no part.
    value = isScratchCell() ? nullptr : &m_value;
    return 0;
}
