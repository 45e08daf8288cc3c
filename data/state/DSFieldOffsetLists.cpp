/*
 * Registers the run-time classes of the lists and implements the ownership and key search they
 * share. Emptying a list, by hand or on destruction, goes through deleteItemAt to discardItem,
 * where ownership decides whether the item dies.
 */
#include "data/state/DSFieldOffsetLists.h"

#include "database/lists/CSAssociationItem.h"

// DSItemList and DSOwnedItemArray declare no run-time class, so the chain goes from the Base class
// straight to CSObjectArray.
#define LUMORA_DS_ITEM_LIST_RUNTIME(List) \
    IMPLEMENT_DYNAMIC(List##Base, CSObjectArray) \
    IMPLEMENT_DYNAMIC(List, List##Base)

LUMORA_DS_ITEM_LIST_RUNTIME(DSFieldOffsets)
LUMORA_DS_ITEM_LIST_RUNTIME(DSDatabaseFieldOffsets)
LUMORA_DS_ITEM_LIST_RUNTIME(DSFormulaFieldOffsets)
LUMORA_DS_ITEM_LIST_RUNTIME(DSSummaryFieldOffsets)
LUMORA_DS_ITEM_LIST_RUNTIME(DSRunningTotalFieldOffsets)
LUMORA_DS_ITEM_LIST_RUNTIME(DSSpecialVariableFieldOffsets)
LUMORA_DS_ITEM_LIST_RUNTIME(DSSQLExpressionFieldOffsets)
LUMORA_DS_ITEM_LIST_RUNTIME(DSCustomFunctionFieldOffsets)
LUMORA_DS_ITEM_LIST_RUNTIME(DSCrossTabGroupingInfo)
LUMORA_DS_ITEM_LIST_RUNTIME(DSAnalysisObjectInfo)
IMPLEMENT_DYNAMIC(DSGroupingInfoBase, CSObjectArray)
IMPLEMENT_DYNAMIC(DSGroupingInfo, DSGroupingInfoBase)
IMPLEMENT_DYNAMIC(DSSortCriteriaList, CSObjectArray)
IMPLEMENT_DYNAMIC(DSGroupAreaPairList, CSObjectArray)
IMPLEMENT_DYNAMIC(DSFieldOffsetItemList, CSObjectArray)

DSOwnedItemArray::~DSOwnedItemArray()
{
    deleteItems();
}

void DSOwnedItemArray::deleteItemAt(int32_t index)
{
    // The item leaves the list before its dependants are told, so none of them can still find it
    // here during the notice.
    CSObject* item = getAt(index);
    removeAt(index);
    discardItem(item);
}

void DSOwnedItemArray::deleteItems()
{
    // Taking the last item shifts no others, and the size is read afresh each round.
    while (!isEmpty())
        deleteItemAt(getSize() - 1);
}

void DSOwnedItemArray::discardItem(CSObject* item) const
{
    // A list of references stops here, so dependants hear nothing when it merely drops an item.
    if (!m_ownsItems || !item)
        return;
    // Items do not announce their own end; lists that share one must hear
    // of it before it goes.
    if (auto* watched = dynamic_cast<CSObjectWithDependencies*>(item))
        watched->notifyDependents(2, nullptr);
    delete item;
}

CSAssociationItem* DSOwnedItemArray::findAssociation(const CSObject* key, int32_t& outIndex) const
{
    // A null key ends the loop before its first round and falls through to -1.
    for (int32_t index = 0; key && index < getSize(); ++index) {
        // Null entries and items of other classes fail the cast and are passed over, yet still
        // count in the index.
        auto* item = dynamic_cast<CSAssociationItem*>(getAt(index));
        if (item && item->matches(key)) {
            outIndex = index;
            return item;
        }
    }
    outIndex = -1;
    return nullptr;
}
