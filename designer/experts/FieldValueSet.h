#pragma once
// The distinct values a browse has read, kept in the report's order of
// values as they come: an ordered set finds a repeat and the new value's
// place in logarithmic time, so that reading many distinct values is not
// quadratic as a search through a list would be.
#include "data/values/CompareDataValues.h"

#include <cstdint>
#include <memory>
#include <set>

class CSObArray;
class DataValueItem;

class FieldValueSet {
public:
    // Values of `valueType`, strings compared by `compare` with `context`.
    FieldValueSet(int32_t valueType, DSStringCompareRoutine compare, uintptr_t context);
    ~FieldValueSet();
    FieldValueSet(const FieldValueSet&) = delete;
    FieldValueSet& operator=(const FieldValueSet&) = delete;

    // Whether a value equal to the item's is held.
    bool contains(const DataValueItem& item) const;
    // Takes the item unless an equal value is held (the item is left with
    // the caller then): true when taken.
    bool insert(std::unique_ptr<DataValueItem>& item);
    size_t size() const { return m_items.size(); }
    // Appends the values to `values` in order, handing each over; false
    // when the list cannot grow (the rest are deleted with the set).
    bool moveTo(CSObArray& values);

private:
    struct Order {
        int32_t valueType;
        DSStringCompareRoutine compare;
        uintptr_t context;
        bool operator()(const DataValueItem* a, const DataValueItem* b) const;
    };

    std::set<DataValueItem*, Order> m_items;
};
