#pragma once
// The fields whose values move when saved records of an older layout are
// converted to the current one: one item per field (its value type, its
// byte length in the record and its number as the key), kept in key order
// in a change array. Items of equal keys keep the order they came in.
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class DSFieldOffsetItem;
class RDFieldDefinitionInterface;

class DSChangeItem : public CSSortableObject {
    DECLARE_DYNAMIC(DSChangeItem)
public:
    DSChangeItem(uint32_t valueType, RDFieldDefinitionInterface* field, uint32_t length, uint32_t key)
        : m_valueType(valueType), m_field(field), m_length(length), m_key(key)
    {
    }

    uint32_t getValueType() const { return m_valueType; }
    RDFieldDefinitionInterface* getField() const { return m_field; }
    uint32_t getLength() const { return m_length; }
    uint32_t getKey() const { return m_key; }
    // The report state's item whose value this is, when a conversion plan
    // made it (its offset is moved to the value's new place); none.
    DSFieldOffsetItem* getOffsetItem() const { return m_offsetItem; }
    void setOffsetItem(DSFieldOffsetItem* item) { m_offsetItem = item; }

    // By key, the other's asked through its sort key.
    bool isLessThan(const CSSortableObject* other) const override;
    int32_t getSortKey() const override { return static_cast<int32_t>(m_key); }

private:
    uint32_t m_valueType;
    RDFieldDefinitionInterface* m_field;
    uint32_t m_length;
    uint32_t m_key;
    DSFieldOffsetItem* m_offsetItem = nullptr;
};

class DSChangeArrayBase : public CSObjectArray {
    DECLARE_DYNAMIC(DSChangeArrayBase)
public:
    using CSObjectArray::CSObjectArray;
};

// An array of sortable items in ascending order. It does not own them.
class DSChangeArray : public DSChangeArrayBase {
    DECLARE_DYNAMIC(DSChangeArray)
public:
    using DSChangeArrayBase::DSChangeArrayBase;

    CSSortableObject* sortableAt(int32_t index) const { return static_cast<CSSortableObject*>(getAt(index)); }

    // Before the first element the item is less than, so after every equal
    // one; false (array unchanged) for none or when memory cannot be had.
    virtual bool insertSorted(CSSortableObject* item);
    // The element whose key (compared unsigned) is `key` and its index;
    // otherwise none and the index where the key would go.
    virtual CSSortableObject* findByKey(uint32_t key, int32_t& position) const;
    // An element equal to `item` (isEqual) met by binary search and its
    // index; otherwise none and the index where the item would go.
    virtual CSSortableObject* find(const CSSortableObject* item, int32_t& position) const;
    // At `index` when it is 0 or more, else in order.
    virtual bool insert(CSSortableObject* item, int32_t index);
};
