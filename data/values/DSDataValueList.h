#pragma once
// Typed lists of data values.
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class DSDataValue;
class DSFieldDataValue;

// A typed pointer array of data values (the value grids' and the group
// value lists'); it neither counts nor deletes its elements.
class DSDataValueList : public CSObjectArray {
    DECLARE_DYNAMIC(DSDataValueList)
public:
    using CSObjectArray::CSObjectArray;

    // Element `index` (unchecked: the index must be valid).
    DSDataValue* getAt(int32_t index) const;
    // False (list unchanged) when the list cannot grow.
    bool add(DSDataValue* value);
};

// A list of field values that holds each with one use: adding takes a use,
// removing, replacing, emptying and destroying the list release it.
class DSFieldDataValueList : public CSObject {
    DECLARE_DYNAMIC(DSFieldDataValueList)
public:
    DSFieldDataValueList() = default;
    DSFieldDataValueList(const DSFieldDataValueList&) = delete;
    DSFieldDataValueList& operator=(const DSFieldDataValueList&) = delete;
    ~DSFieldDataValueList() override;

    int32_t getSize() const { return m_values.getSize(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    // Element `index`; none past the ends.
    DSFieldDataValue* getAt(int32_t index) const;
    // -1 when absent.
    int32_t find(const DSFieldDataValue* value) const;

    // Each takes a use of `value` only when it succeeds; false (list and
    // value unchanged) when the list cannot grow. A null value is kept as
    // a null entry.
    bool add(DSFieldDataValue* value);
    // Index -1, or one at or past the end, appends.
    bool insertAt(DSFieldDataValue* value, int32_t index);
    // Replaces element `index` (which must be valid), releasing the old.
    void setAt(int32_t index, DSFieldDataValue* value);
    // Releases element `index` (nothing past the ends).
    void removeAt(int32_t index);
    void removeAll();

private:
    CSObjectArray m_values;
};
