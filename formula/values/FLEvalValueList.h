#pragma once
// The values of a parameter field as the formula interface hands them to
// the interpreter: one value per discrete value, or two per range (its
// lower and upper bound) with one flags byte per range, whose bits
// (FLRangeFlag) say which bounds are absent and which are included. A
// list holds discrete values or ranges, never both.
//
// The list owns its values. Each is a single evaluator value (a number,
// currency amount, integer, boolean, date, time, date-time or string) or
// none, a null value; a bound its range's flags mark absent is never read
// and may be none.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct FLEvalValue;

class FLEvalValueList {
public:
    FLEvalValueList();
    ~FLEvalValueList();
    FLEvalValueList(const FLEvalValueList&) = delete;
    FLEvalValueList& operator=(const FLEvalValueList&) = delete;
    FLEvalValueList(FLEvalValueList&&) noexcept;
    FLEvalValueList& operator=(FLEvalValueList&&) noexcept;

    // Appends a discrete value (none for a null one). 29331 for a value
    // that is no single value and in a list of ranges, 14594 "Memory
    // full."; the list is then as it was.
    [[nodiscard]] uint32_t addValue(std::unique_ptr<FLEvalValue> value);
    // Appends a range of `lower` and `upper` (either none: null, or absent
    // as `flags` say) with its flags byte. 29331 for a bound that is no
    // single value and in a list of discrete values, 14594 "Memory full.";
    // the list is then as it was.
    [[nodiscard]] uint32_t addRange(std::unique_ptr<FLEvalValue> lower, std::unique_ptr<FLEvalValue> upper,
                                    uint8_t flags);
    void removeAll();

    bool isEmpty() const { return m_values.empty(); }
    bool holdsRanges() const { return !m_rangeFlags.empty(); }
    // The values, two per range: range r's bounds are values 2r and 2r + 1.
    size_t getCount() const { return m_values.size(); }
    // Value `index` (below getCount()); none for a null value.
    const FLEvalValue* getAt(size_t index) const { return m_values[index].get(); }
    size_t getRangeCount() const { return m_rangeFlags.size(); }
    // The flags byte of range `range` (below getRangeCount()).
    uint8_t getRangeFlags(size_t range) const { return m_rangeFlags[range]; }

private:
    std::vector<std::unique_ptr<FLEvalValue>> m_values;
    std::vector<uint8_t> m_rangeFlags;
};
