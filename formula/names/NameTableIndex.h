#pragma once
// The index of a name table, made as the program is compiled: an
// open-addressed hash table of row numbers over the table's plain names
// (ASCII letters, digits and "_", which the locale's comparison without
// case tells apart exactly as folding A-Z does), each filed under its
// folded form, the earlier row of a name first. A plain name is found by a
// probe or two without copying it; any other name walks the table.
#include "formula/names/FormulaNameTables.h"
#include "platform/base/AsciiText.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace nameindex {

constexpr bool IsPlainFolded(char16_t folded)
{
    return (folded >= u'a' && folded <= u'z') || (folded >= u'0' && folded <= u'9') || folded == u'_';
}

// The hash of a plain name's folded form, so that names equal without case
// hash alike; false for a name that is not plain.
constexpr bool HashPlainName(const char16_t* name, uint64_t& hash)
{
    uint64_t folding = 14695981039346656037u;
    for (; *name; ++name) {
        const char16_t folded = FoldAsciiLetter(*name);
        if (!IsPlainFolded(folded))
            return false;
        folding = (folding ^ folded) * 1099511628211u;
    }
    hash = folding;
    return true;
}

// Whether two plain names are the same name.
constexpr bool SamePlainName(const char16_t* left, const char16_t* right)
{
    for (; *left && *right; ++left, ++right) {
        if (FoldAsciiLetter(*left) != FoldAsciiLetter(*right))
            return false;
    }
    return *left == *right;
}

// At most half full, so that a probe ends soon at an empty slot.
constexpr size_t SlotCountFor(size_t rows)
{
    size_t size = 8;
    while (size < 2 * rows)
        size *= 2;
    return size;
}

// The slot of a plain name: its row's (row number + 1), else the empty one
// (0) where it would go.
template <size_t Size>
constexpr size_t SlotOf(const std::array<uint16_t, Size>& slots, const FLNameRow* table, const char16_t* name,
    uint64_t hash)
{
    for (size_t at = hash & (Size - 1);; at = (at + 1) & (Size - 1)) {
        if (slots[at] == 0 || SamePlainName(table[slots[at] - 1].name, name))
            return at;
    }
}

template <size_t Rows> constexpr auto MakeSlots(const FLNameRow (&table)[Rows])
{
    static_assert(Rows < 0xFFFF, "row numbers are kept in 16 bits");
    std::array<uint16_t, SlotCountFor(Rows)> slots{};
    for (size_t row = 0; table[row].name; ++row) {
        uint64_t hash = 0;
        if (!*table[row].name || !HashPlainName(table[row].name, hash))
            continue;
        const size_t at = SlotOf(slots, table, table[row].name, hash);
        if (slots[at] == 0)
            slots[at] = static_cast<uint16_t>(row + 1);
    }
    return slots;
}

// The row of a plain name with `hash` in the table `slots` index, or null.
template <size_t Size>
constexpr const FLNameRow* FindPlainRow(const std::array<uint16_t, Size>& slots, const FLNameRow* table,
    const char16_t* name, uint64_t hash)
{
    const uint16_t row = slots[SlotOf(slots, table, name, hash)];
    return row ? &table[row - 1] : nullptr;
}

} // namespace nameindex

// The built-in function table's plain row of `name` (hashed by
// HashPlainName), or null.
const FLNameRow* FindPlainBuiltInFunctionRow(const char16_t* name, uint64_t hash);
