#pragma once
// One value as the distinct-count and the counted-value lists keep it: a
// number, a boolean, a date, a time, a date-time or a string, with a use
// count (several lists may hold the same object; the last release deletes
// it). Values of one kind order by their value; a value never equals one of
// another kind.
#include "data/values/CompareDataValues.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <string>

class DSDistinctValue : public CSSortableObject {
public:
    // The kinds, one per class.
    enum class Kind { numeric, boolean, date, time, dateTime, string };

    DSDistinctValue(const DSDistinctValue&) = delete;
    DSDistinctValue& operator=(const DSDistinctValue&) = delete;

    // A new value with no use for bytes of internal value type `type`: the
    // number form of types 0 to 7, a boolean, date, time, string (with the
    // comparison routine and its context; none: the case-sensitive locale
    // order) or date-time. Null for null bytes, another type, or when memory
    // is short.
    static DSDistinctValue* create(int32_t type, const void* bytes, DSStringCompareRoutine routine, uintptr_t context);
    // A new unused value equal to `other`; null when memory is short.
    virtual DSDistinctValue* clone() const = 0;

    void addRef() { ++m_useCount; }
    // One use less; the last (or a release of an unused value) deletes it.
    void release();
    uint32_t getUseCount() const { return m_useCount; }

    virtual Kind kind() const = 0;
    // The held value's bytes, in the layout of its value type (a number as
    // a double of hundredths, a string terminated) and their size.
    virtual const void* getData() const = 0;
    virtual uint32_t getDataSize() const = 0;
    // The value as a number; 0 for every kind but the numeric one.
    virtual double getNumber() const { return 0.0; }

    // Same kind and equal values; a value is equal to itself.
    BOOL isEqual(const CSObject* other) const override;
    // Same kind and a smaller value; never less than itself.
    bool isLessThan(const CSSortableObject* other) const override;

protected:
    DSDistinctValue() = default;
    // Three-way comparison with a value of the same kind.
    virtual int32_t compareSameKind(const DSDistinctValue& other) const = 0;

private:
    uint32_t m_useCount = 0;
};
