#pragma once
// The value of a variable in a state: one entry for a single value, one
// per element for an array, each entry the value or, for ranges, both
// bounds and the range flags. The entries are what the stored block holds
// by the variable's value type: amounts (f64) for numbers and currency,
// a u16 for booleans, u32 day numbers and seconds for dates and times, two
// u32 for a date-time, a text for strings.
#include "formula/types/FLValueType.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;
class CSRecordArchive;

// One bound (or the single value) of an entry; only the fields of the
// block's base type count.
struct FLVarValueBound {
    double amount = 0;
    uint16_t boolean = 0;
    uint32_t date = 0;
    uint32_t time = 0;
    CString text;

    bool operator==(const FLVarValueBound& other) const;
};

struct FLVarValueEntry {
    FLVarValueBound lower;
    FLVarValueBound upper;
    // Range flags (FLEvalValue.h); 3 for values that are no range.
    uint8_t flags = 3;

    bool operator==(const FLVarValueEntry& other) const = default;
};

class FLVarValueBlock {
public:
    // Whether a block can hold the type: 1 to 27 but 8.
    static bool holdsValueType(FLValueType type);
    // A block of `type` with `count` entries for an array (one entry for
    // any other type, `count` ignored), each the type's zero; none when the
    // type holds no block or memory runs out.
    static std::unique_ptr<FLVarValueBlock> make(FLValueType type, uint16_t count);

    FLValueType getType() const { return m_type; }
    // The array's element count; 0 for single values and ranges.
    uint16_t getCount() const { return m_count; }
    uint16_t getEntryCount() const { return static_cast<uint16_t>(m_entries.size()); }
    FLVarValueEntry& entry(uint16_t index) { return m_entries[index]; }
    const FLVarValueEntry& entry(uint16_t index) const { return m_entries[index]; }

    // The size the stored form gives: 8 per amount, 4 per day number,
    // seconds value or string entry (whatever a text's own length), 2 per
    // boolean and 1 per flags byte.
    uint32_t getStoredSize() const;
    static uint32_t storedSizeOf(FLValueType type, uint16_t count);
    bool equals(const FLVarValueBlock& other) const;
    // A deep copy; none when memory runs out.
    std::unique_ptr<FLVarValueBlock> copy() const;

    // The entries in their stored order: the bounds (both of a range, all
    // 2n of a range array) and then the flags bytes.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const;
    // Reads the entries stored so; flags bytes missing at the record's end
    // read as 3.
    [[nodiscard]] uint32_t read(CSRecordArchive& archive);
    // Reads the entries in the same order from the older archive form,
    // where the flags bytes are always there.
    [[nodiscard]] uint32_t readLegacy(CSArchive& archive);

private:
    FLVarValueBlock(FLValueType type, uint16_t count) : m_type(type), m_count(count) {}

    FLValueType m_type;
    uint16_t m_count;
    std::vector<FLVarValueEntry> m_entries;
};
