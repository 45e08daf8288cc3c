#pragma once
// The value lists of the summaries that look at each value: the distinct
// values of a distinct count (use-counted, so that summaries share one list
// until one of them changes it), the counted values of the median,
// percentile, mode and Nth operations (each value with the number of
// records that had it), and the frequency order the mode and Nth most
// frequent build for one result. All keep their elements in their order on
// a sorted object array.
#include "foundation/containers/CSSortedObArray.h"
#include "totals/summaries/DSDistinctValue.h"

#include <cstdint>

// A distinct value and the number of records that had it; owns one use of
// the value. Two are equal when their values are.
class DSCountedValue : public CSSortableObject {
public:
    // Takes a use of `value` (not null).
    DSCountedValue(DSDistinctValue* value, uint32_t count);
    ~DSCountedValue() override;
    DSCountedValue(const DSCountedValue&) = delete;
    DSCountedValue& operator=(const DSCountedValue&) = delete;

    // A new counted value of the same class over the same value object.
    virtual DSCountedValue* cloneWith(uint32_t count) const = 0;

    DSDistinctValue* getValue() const { return m_value; }
    uint32_t getCount() const { return m_count; }
    void addCount(uint32_t count) { m_count += count; }

    BOOL isEqual(const CSObject* other) const override;

private:
    DSDistinctValue* m_value;
    uint32_t m_count;
};

// Ordered by the value, smallest first.
class DSAscendingSortCountedValue final : public DSCountedValue {
public:
    using DSCountedValue::DSCountedValue;
    DSCountedValue* cloneWith(uint32_t count) const override;
    bool isLessThan(const CSSortableObject* other) const override;
};

// Ordered by the value, largest first.
class DSDescendingSortCountedValue final : public DSCountedValue {
public:
    using DSCountedValue::DSCountedValue;
    DSCountedValue* cloneWith(uint32_t count) const override;
    bool isLessThan(const CSSortableObject* other) const override;
};

// Refers to a counted value it does not own: the larger count first, on
// equal counts the counted value's own order.
class DSFrequencySortedValue final : public CSSortableObject {
public:
    explicit DSFrequencySortedValue(DSCountedValue* value) : m_value(value) {}
    DSCountedValue* getCountedValue() const { return m_value; }
    BOOL isEqual(const CSObject* other) const override;
    bool isLessThan(const CSSortableObject* other) const override;

private:
    DSCountedValue* m_value;
};

// Distinct values, one use of each held by the list.
class DSDistinctValueList {
public:
    DSDistinctValueList() = default;
    DSDistinctValueList(const DSDistinctValueList&) = delete;
    // Releases the elements, then shares `other`'s, taking a use of each.
    // False when memory is short (the list is then empty).
    [[nodiscard]] bool assign(const DSDistinctValueList& other);
    DSDistinctValueList& operator=(const DSDistinctValueList&) = delete;
    // Releases every element.
    virtual ~DSDistinctValueList();

    int32_t getSize() const { return m_values.getSize(); }
    DSDistinctValue* getAt(int32_t index) const { return static_cast<DSDistinctValue*>(m_values.getAt(index)); }
    // The equal element (null: none) and where it is or would be.
    DSDistinctValue* find(const DSDistinctValue& value, int32_t& index) const;
    // Inserts `value` in order unless an equal one is there; the inserted
    // value gets the list's use. 1 inserted, 0 a duplicate (the caller
    // keeps `value`), -1 memory short.
    int32_t insert(DSDistinctValue* value);
    // Releases every element.
    void releaseAll();

private:
    CSSortedObArray m_values;
};

// A distinct-value list shared by use count; the last release deletes it.
class DSUseCountedDistinctValueList final : public DSDistinctValueList {
public:
    void addRef() { ++m_useCount; }
    void release();
    uint32_t getUseCount() const { return m_useCount; }

private:
    uint32_t m_useCount = 0;
};

// Counted values, owned.
class DSCountedValueListBase {
public:
    DSCountedValueListBase() = default;
    DSCountedValueListBase(const DSCountedValueListBase&) = delete;
    DSCountedValueListBase& operator=(const DSCountedValueListBase&) = delete;
    virtual ~DSCountedValueListBase();

    int32_t getSize() const { return m_values.getSize(); }
    DSCountedValue* getAt(int32_t index) const { return static_cast<DSCountedValue*>(m_values.getAt(index)); }
    // The sum of the counts.
    uint64_t getTotalCount() const;
    // Adds `count` records of `value`'s value: an equal element's count
    // grows and `value` is deleted, else `value` is inserted in order. False
    // (and `value` deleted) when memory is short.
    [[nodiscard]] bool add(DSCountedValue* value);
    // Deletes the elements after the one at which the running count total
    // first reaches `count`.
    void trimAfterCount(uint32_t count);
    // The element at which the running count total first reaches `count`;
    // null when the total stays below it, or for 0.
    DSCountedValue* elementReachingCount(uint32_t count) const;
    // Deletes every element.
    void clear();

private:
    CSSortedObArray m_values;
};

// A counted-value list shared by the summaries of one field (16-bit use
// count; the last release deletes it).
class DSCountedValueList final : public DSCountedValueListBase {
public:
    void addRef() { ++m_useCount; }
    void release();
    uint16_t getUseCount() const { return m_useCount; }

private:
    uint16_t m_useCount = 0;
};

// The N most frequent counted values of a list, built for one result.
class DSFrequencySortedValueList {
public:
    DSFrequencySortedValueList() = default;
    DSFrequencySortedValueList(const DSFrequencySortedValueList&) = delete;
    DSFrequencySortedValueList& operator=(const DSFrequencySortedValueList&) = delete;
    ~DSFrequencySortedValueList();

    // Fills the list with the `limit` most frequent elements of `list`;
    // false when memory is short.
    [[nodiscard]] bool build(const DSCountedValueListBase& list, uint32_t limit);
    int32_t getSize() const { return m_values.getSize(); }
    DSCountedValue* getAt(int32_t index) const;

private:
    CSSortedObArray m_values;
};
