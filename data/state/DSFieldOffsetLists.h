#pragma once
// The typed lists of the report state: arrays of field items (and of the
// group, cross-tab and analysis-object infos) that own their items unless
// made as references, and that find an item by the object it stands for.
//
// Every keyed list is a pair: a base named after the list with the ending
// Base and the list itself. An owning list deletes its items when it is
// emptied through deleteItems or deleteItemAt, or destroyed; each item's
// dependants hear hint 2 first, so that a list sharing the item (a
// section's formulas) lets go of it.
#include "data/items/DSCustomFunctionFieldOffsetItem.h"
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/items/DSRunningTotalFieldOffsetItem.h"
#include "data/items/DSSQLExpressionFieldOffsetItem.h"
#include "data/items/DSSpecialVarFieldOffsetItem.h"
#include "data/items/DSSummaryFieldOffsetItem.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class CSAssociationItem;

// What every list of the report state shares: ownership and the search by
// key.
class DSOwnedItemArray : public CSObjectArray {
public:
    // `ownsItems` false: the list only points to items another list owns.
    explicit DSOwnedItemArray(bool ownsItems = true) : m_ownsItems(ownsItems) {}
    // Deletes the items it owns.
    ~DSOwnedItemArray() override;
    DSOwnedItemArray(const DSOwnedItemArray&) = delete;
    DSOwnedItemArray& operator=(const DSOwnedItemArray&) = delete;

    bool ownsItems() const { return m_ownsItems; }
    // Takes the item out of the list; an owned item is deleted after its
    // dependants heard hint 2. The index must be valid.
    void deleteItemAt(int32_t index);
    // The same for every item, from the last to the first.
    void deleteItems();
    // Deletes an item the list owns (none: nothing) as deleteItemAt does,
    // for an item already taken out of it.
    void discardItem(CSObject* item) const;

protected:
    // The first item, from the front, that answers `matches(key)`, and its
    // index; none and -1 when none does (or for no key).
    CSAssociationItem* findAssociation(const CSObject* key, int32_t& outIndex) const;

private:
    bool m_ownsItems;
};

// The typed face of a keyed list.
template <typename Item> class DSItemList : public DSOwnedItemArray {
public:
    using DSOwnedItemArray::DSOwnedItemArray;

    // Unchecked: the index must be valid.
    Item* item(int32_t index) const { return static_cast<Item*>(getAt(index)); }
    // The item at `index`, or none outside the list.
    Item* itemOrNone(int32_t index) const { return index >= 0 && index < getSize() ? item(index) : nullptr; }
    virtual Item* findItem(const CSObject* key, int32_t& outIndex) const
    {
        return static_cast<Item*>(findAssociation(key, outIndex));
    }
    virtual Item* findItem(const CSObject* key) const
    {
        int32_t index = -1;
        return findItem(key, index);
    }
};

// The pair of classes of one keyed list.
#define LUMORA_DS_ITEM_LIST(List, Item) \
    class List##Base : public DSItemList<Item> { \
        DECLARE_DYNAMIC(List##Base) \
    public: \
        explicit List##Base(bool ownsItems = true) : DSItemList<Item>(ownsItems) {} \
    }; \
    class List : public List##Base { \
        DECLARE_DYNAMIC(List) \
    public: \
        explicit List(bool ownsItems = true) : List##Base(ownsItems) {} \
    };

// Items of any kind, keyed by field definition: those the record layout
// makes (the print-time special variables, the group names).
LUMORA_DS_ITEM_LIST(DSFieldOffsets, DSFieldOffsetItem)
LUMORA_DS_ITEM_LIST(DSDatabaseFieldOffsets, DSDataFieldOffsetItem)
LUMORA_DS_ITEM_LIST(DSFormulaFieldOffsets, DSFormulaFieldOffsetItem)
LUMORA_DS_ITEM_LIST(DSSummaryFieldOffsets, DSSummaryFieldOffsetItem)
LUMORA_DS_ITEM_LIST(DSRunningTotalFieldOffsets, DSRunningTotalFieldOffsetItem)
LUMORA_DS_ITEM_LIST(DSSpecialVariableFieldOffsets, DSSpecialVarFieldOffsetItem)
LUMORA_DS_ITEM_LIST(DSSQLExpressionFieldOffsets, DSSQLExpressionFieldOffsetItem)
LUMORA_DS_ITEM_LIST(DSCustomFunctionFieldOffsets, DSCustomFunctionFieldOffsetItem)
// The info items of cross-tab groupings (keyed by cross-tab object) and of
// the analysis objects computed in the first pass (keyed by object); their
// items are association items until their own classes exist.
LUMORA_DS_ITEM_LIST(DSCrossTabGroupingInfo, CSAssociationItem)
LUMORA_DS_ITEM_LIST(DSAnalysisObjectInfo, CSAssociationItem)

#undef LUMORA_DS_ITEM_LIST

// The group info items the data was grouped by; owned, not searched.
class DSGroupingInfoBase : public DSOwnedItemArray {
    DECLARE_DYNAMIC(DSGroupingInfoBase)
public:
    DSGroupingInfoBase() = default;
};

class DSGroupingInfo : public DSGroupingInfoBase {
    DECLARE_DYNAMIC(DSGroupingInfo)
public:
    DSGroupingInfo() = default;
};

// The sort criteria handed to the server; owned, not searched.
class DSSortCriteriaList : public DSOwnedItemArray {
    DECLARE_DYNAMIC(DSSortCriteriaList)
public:
    DSSortCriteriaList() = default;
};

// Group area pairs of the report (references, never owned).
class DSGroupAreaPairList : public CSObjectArray {
    DECLARE_DYNAMIC(DSGroupAreaPairList)
public:
    DSGroupAreaPairList() = default;
};

// Field offset items another list owns, in the order a record reads them
// (the data context's list class).
class DSFieldOffsetItemList : public CSObjectArray {
    DECLARE_DYNAMIC(DSFieldOffsetItemList)
public:
    DSFieldOffsetItemList() = default;
    // Unchecked: the index must be valid.
    DSFieldOffsetItem* item(int32_t index) const { return static_cast<DSFieldOffsetItem*>(getAt(index)); }
};
