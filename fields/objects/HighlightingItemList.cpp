/*
 * Hands out the array's entries as highlighting items, unchecked, without passing ownership.
 */
#include "fields/objects/HighlightingItemList.h"

IMPLEMENT_DYNAMIC(HighlightingItemList, CSObjectArray)

HighlightingItem* HighlightingItemList::item(int32_t index) const
{
    return static_cast<HighlightingItem*>(getAt(index));
}
