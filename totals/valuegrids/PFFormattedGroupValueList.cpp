/*
 * Gathers the name and value pairs for one crossing of a row group and a column group.
 * CreateGroupValueList chooses the list form by the kind of grid object, then appendChain walks
 * from each group up through its parents and appends one pair per level. Names and values sit in
 * two parallel arrays, so an index must mean the same entry in both.
 */
#include "totals/valuegrids/PFFormattedGroupValueList.h"

#include "data/values/DSDataValue.h"
#include "totals/valuegrids/DSGridGroup.h"
#include "totals/valuegrids/DSGridObjectView.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <new>

IMPLEMENT_DYNAMIC(PFFormattedGroupValueList, CSObject)
IMPLEMENT_DYNAMIC(PFFormattedOlapGroupValueList, PFFormattedGroupValueList)

PFFormattedGroupValueList::~PFFormattedGroupValueList()
{
    // Gives back the reference that append took; an entry may hold null, which was never counted.
    for (int32_t i = 0; i < m_values.getSize(); ++i) {
        if (DSDataValue* value = m_values.getAt(i))
            value->release();
    }
}

DSDataValue* PFFormattedGroupValueList::findValue(const CString& name) const
{
    // Row groups are appended first, so a name used on both axes answers with the row's value.
    for (int32_t i = 0; i < m_names.getSize(); ++i) {
        if (m_names.getAt(i).CompareNoCase(name.GetString()) == 0)
            return m_values.getAt(i);
    }
    return nullptr;
}

bool PFFormattedGroupValueList::append(const CString& name, DSDataValue* value)
{
    if (!m_names.add(name))
        return false;
    if (!m_values.add(value)) {
        // Takes the name back out so that both arrays keep the same length.
        m_names.removeAt(m_names.getSize() - 1);
        return false;
    }
    // Counted only once both arrays have grown, so a failed append leaves the caller's reference
    // count as it was.
    if (value)
        value->addRef();
    return true;
}

PFFormattedOlapGroupValueList::PFFormattedOlapGroupValueList(DSDataValue* defaultValue)
    : m_defaultValue(defaultValue)
{
    if (m_defaultValue)
        m_defaultValue->addRef();
}

PFFormattedOlapGroupValueList::~PFFormattedOlapGroupValueList()
{
    if (m_defaultValue)
        m_defaultValue->release();
}

DSDataValue* PFFormattedOlapGroupValueList::findValue(const CString& name) const
{
    // An entry stored with a null value also ends in the default, because the base search returns
    // null for it just as for a missing name.
    DSDataValue* value = PFFormattedGroupValueList::findValue(name);
    return value ? value : m_defaultValue;
}

namespace {

bool appendChain(PFFormattedGroupValueList& list, const DSGridGroup* group, const DSGridObjectView& gridObject)
{
    // A null group makes no pass and counts as success, so that axis simply adds nothing.
    for (const DSGridGroup* header = group; header; header = header->getParent()) {
        const bool row = header->isRow();
        DSDataValue* value = header->getValue(1);
        // Groups in a specified order and "others" groups take a value computed by the grid object
        // in place of the header's own.
        if (gridObject.isSpecifiedOrder(row, header->getLevel()) || header->isOthers())
            value = gridObject.computeGroupValue(*header);
        if (!list.append(gridObject.getGroupName(row, header->getLevel()), value))
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<PFFormattedGroupValueList> CreateGroupValueList(const DSGridGroup* rowGroup,
    const DSGridGroup* columnGroup, const DSGridObjectView& gridObject, const DSValueGrid& grid)
{
    std::unique_ptr<PFFormattedGroupValueList> list;
    if (gridObject.isOlapGridObject()) {
        // The pointer form of the cast yields null for another grid type; the list then has no
        // default.
        const auto* olap = dynamic_cast<const DSOLAPGrid*>(&grid);
        list.reset(new (std::nothrow) PFFormattedOlapGroupValueList(olap ? olap->getUndefinedValue() : nullptr));
    } else {
        list.reset(new (std::nothrow) PFFormattedGroupValueList);
    }
    // A half-filled list is destroyed on return, which releases the values already appended.
    if (!list || !appendChain(*list, rowGroup, gridObject) || !appendChain(*list, columnGroup, gridObject))
        return nullptr;
    return list;
}
