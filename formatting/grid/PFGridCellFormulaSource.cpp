/*
 * Answers what a format formula asks about the grid cell or heading being formatted. The value and
 * group name last lent through setFormattedValue are handed back as they are, while a group's
 * value is looked up by name in the list and converted for the evaluator. Converted values stay in
 * m_kept, so their pointers hold until the source goes. makeList builds that list and falls back
 * to PFGridObjectView when the value grid has no view of its own.
 */
#include "formatting/grid/PFGridCellFormulaSource.h"

#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "formula/values/FLEvalValue.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <new>

bool PFGridObjectView::isOlapGridObject() const
{
    return !m_grid.isCrossTabObject();
}

int32_t PFGridObjectView::getRowCount() const
{
    return m_grid.getRowCount();
}

int32_t PFGridObjectView::getColumnCount() const
{
    return m_grid.getColumnCount();
}

// With 3 rows in a cross-tab there are 2 row groupings, so column level 3 becomes column 1. A
// level out of range, or one without a group, gives an empty name.
CString PFGridObjectView::getGroupName(bool row, int32_t level) const
{
    // The cross-tab's value grid numbers column levels after the row
    // groupings.
    const int32_t rowGroupings = std::max(m_grid.getRowCount() - 1, 0);
    if (!row && level > rowGroupings && m_grid.isCrossTabObject())
        level -= rowGroupings;
    if (level < 0 || level >= (row ? m_grid.getRowCount() : m_grid.getColumnCount()))
        return CString();
    const RDGridGroup* group = row ? static_cast<const RDGridGroup*>(m_grid.getRow(level)) : m_grid.getColumn(level);
    return group ? group->getAlias() : CString();
}

PFGridCellFormulaSource::PFGridCellFormulaSource(FormulaDataSource* record, const RDGridObject* grid,
    std::unique_ptr<PFFormattedGroupValueList> list)
    : FormulaGridCellSource(record), m_grid(grid), m_list(std::move(list))
{
}

PFGridCellFormulaSource::~PFGridCellFormulaSource() = default;

std::unique_ptr<PFFormattedGroupValueList> PFGridCellFormulaSource::makeList(const DSGridGroup* rowGroup,
    const DSGridGroup* columnGroup, const DSValueGrid& grid, const RDGridObject& gridObject)
{
    if (const DSGridObjectView* view = grid.getGridObject())
        return CreateGroupValueList(rowGroup, columnGroup, *view, grid);
    const PFGridObjectView view(gridObject);
    return CreateGroupValueList(rowGroup, columnGroup, view, grid);
}

// The caller borrows the pointer and must not delete it. The vector holds owning pointers, so its
// growth moves those and not the values already handed out.
FLEvalValue* PFGridCellFormulaSource::keep(DSDataValue& value)
{
    std::unique_ptr<FLEvalValue> made;
    if (MakeEvalValue(value, made) != 0 || !made)
        return nullptr;
    try {
        m_kept.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_kept.back().get();
}

void PFGridCellFormulaSource::setFormattedValue(int32_t valueType, const void* bytes, const CString& groupName)
{
    m_valueType = valueType;
    m_value = bytes;
    m_groupName = groupName;
}

// Always true: before the first setFormattedValue the answer is type -1 with a null pointer.
bool PFGridCellFormulaSource::getFormattedValue(int32_t& valueType, const void*& bytes) const
{
    valueType = m_valueType;
    bytes = m_value;
    return true;
}

bool PFGridCellFormulaSource::comesFromGridGroup(CString& groupName) const
{
    groupName = m_groupName;
    return !m_groupName.IsEmpty();
}

bool PFGridCellFormulaSource::getGridGroupValueType(const CString& group, int32_t& valueType)
{
    return m_grid && m_grid->getGroupValueTypeByAlias(group, valueType);
}

FLEvalValue* PFGridCellFormulaSource::getGridGroupValue(const CString& group)
{
    DSDataValue* value = m_list ? m_list->findValue(group) : nullptr;
    return value ? keep(*value) : nullptr;
}
