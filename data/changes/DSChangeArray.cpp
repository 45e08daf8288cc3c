/*
 * Keeps sortable items ascending in an object array and finds them by binary search. Insertion and
 * both searches narrow a half-open range from lower to upper, so on a miss lower is the place to
 * insert. They all rely on the array already being in order.
 */
#include "data/changes/DSChangeArray.h"

IMPLEMENT_DYNAMIC(DSChangeItem, CSSortableObject)
IMPLEMENT_DYNAMIC(DSChangeArrayBase, CSObjectArray)
IMPLEMENT_DYNAMIC(DSChangeArray, DSChangeArrayBase)

bool DSChangeItem::isLessThan(const CSSortableObject* other) const
{
    // The sort key comes back signed; the cast restores unsigned order, so key 0x80000000 stays
    // above key 1.
    return m_key < static_cast<uint32_t>(other->getSortKey());
}

bool DSChangeArray::insertSorted(CSSortableObject* item)
{
    if (!item)
        return false;
    int32_t lower = 0;
    int32_t upper = getSize();
    while (lower < upper) {
        const int32_t middle = lower + (upper - lower) / 2;
        if (item->isLessThan(sortableAt(middle)))
            upper = middle;
        else
            lower = middle + 1;
    }
    return insertAt(item, lower);
}

CSSortableObject* DSChangeArray::findByKey(uint32_t key, int32_t& position) const
{
    int32_t lower = 0;
    int32_t upper = getSize();
    while (lower < upper) {
        const int32_t middle = lower + (upper - lower) / 2;
        const auto middleKey = static_cast<uint32_t>(sortableAt(middle)->getSortKey());
        // Among duplicates the first one probed wins, not the first in order: keys 5, 5, 5 give
        // position 1.
        if (middleKey == key) {
            position = middle;
            return sortableAt(middle);
        }
        if (key < middleKey)
            upper = middle;
        else
            lower = middle + 1;
    }
    position = lower;
    return nullptr;
}

CSSortableObject* DSChangeArray::find(const CSSortableObject* item, int32_t& position) const
{
    position = 0;
    if (!item)
        return nullptr;
    int32_t lower = 0;
    int32_t upper = getSize();
    while (lower < upper) {
        const int32_t middle = lower + (upper - lower) / 2;
        CSSortableObject* element = sortableAt(middle);
        if (element->isEqual(item)) {
            position = middle;
            return element;
        }
        if (item->isLessThan(element))
            upper = middle;
        else
            lower = middle + 1;
    }
    position = lower;
    return nullptr;
}

bool DSChangeArray::insert(CSSortableObject* item, int32_t index)
{
    if (!item)
        return false;
    // A given index bypasses the ordering, so it must be one that keeps the array ascending.
    if (index >= 0)
        return insertAt(item, index);
    return insertSorted(item);
}
