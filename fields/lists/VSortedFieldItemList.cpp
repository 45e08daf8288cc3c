/*
 * Looks items up in the sorted lists through findEqual, answering a null item with null and
 * position 0 before any comparison.
 */
#include "fields/lists/VSortedFieldItemList.h"

IMPLEMENT_DYNAMIC(VFieldItemList, CSObjectArray)
IMPLEMENT_DYNAMIC(VSortedFieldItemListBase, CSSortedSubArray)
IMPLEMENT_DYNAMIC(VSortedFieldItemList, VSortedFieldItemListBase)

CSSortableObject* VSortedFieldItemListBase::find(const CSSortableObject* item, int32_t& position) const
{
    if (!item) {
        position = 0;
        return nullptr;
    }
    return findEqual(item, position);
}
