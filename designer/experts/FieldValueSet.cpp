/*
 * Holds items in a std::set ordered by CompareDataValues, so two values are equal when neither
 * sorts before the other. The set owns its raw pointers from insert until moveTo passes them on,
 * and the destructor deletes what is left.
 */
#include "designer/experts/FieldValueSet.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "foundation/containers/CSObArray.h"

bool FieldValueSet::Order::operator()(const DataValueItem* a, const DataValueItem* b) const
{
    // A date-time compares by its day, then exactly by its second.
    const int32_t condition = valueType == RDFieldDefinition::DateTimeType ? 8 : 0;
    return CompareDataValues(a->getDataValue(), b->getDataValue(), valueType, condition, 0, compare, context) < 0;
}

FieldValueSet::FieldValueSet(int32_t valueType, DSStringCompareRoutine compare, uintptr_t context)
    : m_items(Order{valueType, compare, context})
{
}

FieldValueSet::~FieldValueSet()
{
    for (DataValueItem* item : m_items)
        delete item;
}

bool FieldValueSet::contains(const DataValueItem& item) const
{
    return m_items.count(const_cast<DataValueItem*>(&item)) != 0;
}

bool FieldValueSet::insert(std::unique_ptr<DataValueItem>& item)
{
    if (!item || !m_items.insert(item.get()).second)
        return false;
    item.release();
    return true;
}

bool FieldValueSet::moveTo(CSObArray& values)
{
    // An item leaves the set after the list has accepted it. When add fails, that item and the
    // ones behind it are still the set's to delete.
    for (auto it = m_items.begin(); it != m_items.end(); it = m_items.erase(it)) {
        if (!values.add(*it))
            return false;
    }
    return true;
}
