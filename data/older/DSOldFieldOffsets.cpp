/*
 * Finds the item that stands for a field in the two lists of old offset items. The overloads
 * without a position pass on to those with one, and both lists share one linear search.
 */
#include "data/older/DSOldFieldOffsets.h"

IMPLEMENT_DYNAMIC(DSOldDatabaseFieldOffsetsBase, CSObjectArray)
IMPLEMENT_DYNAMIC(DSOldDatabaseFieldOffsets, DSOldDatabaseFieldOffsetsBase)
IMPLEMENT_DYNAMIC(DSOldFormulaFieldOffsetsBase, CSObjectArray)
IMPLEMENT_DYNAMIC(DSOldFormulaFieldOffsets, DSOldFormulaFieldOffsetsBase)

namespace {

template <typename List> auto findIn(const List& list, const RDFieldDefinition* field, int32_t& index)
{
    // The caller's index is the loop counter itself, so on a match it already holds the position.
    // A null field matches nothing, not even an item that has no field.
    for (index = 0; index < list.getSize(); ++index) {
        auto* each = list.item(index);
        if (field && each->getFieldDefinition() == field)
            return each;
    }
    index = -1;
    return static_cast<decltype(list.item(0))>(nullptr);
}

} // namespace

DSDataFieldOffsetItem* DSOldDatabaseFieldOffsetsBase::findItem(const RDFieldDefinition* field, int32_t& index) const
{
    return findIn(*this, field, index);
}

DSDataFieldOffsetItem* DSOldDatabaseFieldOffsetsBase::findItem(const RDFieldDefinition* field) const
{
    int32_t index = -1;
    return findItem(field, index);
}

DSFormulaFieldOffsetItem* DSOldFormulaFieldOffsetsBase::findItem(const RDFieldDefinition* field, int32_t& index) const
{
    return findIn(*this, field, index);
}

DSFormulaFieldOffsetItem* DSOldFormulaFieldOffsetsBase::findItem(const RDFieldDefinition* field) const
{
    int32_t index = -1;
    return findItem(field, index);
}
