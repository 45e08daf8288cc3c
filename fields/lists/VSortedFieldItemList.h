#pragma once
// The item lists of the field lists. A VFieldItemList holds items in the
// order they were added; the sorted lists keep them in their texts'
// collation order (equal texts in insertion order) and find them by
// halving. None of them owns its items: whoever fills a list deletes the
// items when discarding it.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSSortedObArray.h"

class VFieldItemList : public CSObjectArray {
    DECLARE_DYNAMIC(VFieldItemList)
public:
    using CSObjectArray::CSObjectArray;
};

class VSortedFieldItemListBase : public CSSortedSubArray {
    DECLARE_DYNAMIC(VSortedFieldItemListBase)
public:
    using CSSortedSubArray::CSSortedSubArray;

    // After every item whose text the new one does not sort before; false
    // for null or when the list cannot grow.
    bool insertSorted(CSSortableObject* item) override { return item && CSSortedSubArray::insertSorted(item); }
    // An item that isEqual to `item`, met by halving, and its position;
    // else null and the position insertSorted would use.
    virtual CSSortableObject* find(const CSSortableObject* item, int32_t& position) const;
    // At `index` when it is 0 or more (past the end appends), else in
    // order; false when the list cannot grow.
    virtual bool insertAt(CSSortableObject* item, int32_t index) { return insertAtOrSorted(item, index); }
};

class VSortedFieldItemList : public VSortedFieldItemListBase {
    DECLARE_DYNAMIC(VSortedFieldItemList)
public:
    using VSortedFieldItemListBase::VSortedFieldItemListBase;
};
