#pragma once
// The kinds one family of records can hold: for each kind, the tag of its
// opening record and the maker of an empty object of it. A reader that has
// met an opening record looks its tag up here instead of switching on
// numbers, and each new family brings one table of its own.
//
// A table is sorted by tag without repeats, which the lookup relies on;
// declare it constexpr and check it with
// static_assert(IsRecordKindTableSorted(table)).
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

template <typename Base> struct RecordKind {
    uint16_t tag;
    // A new empty object; null when memory cannot be had.
    Base* (*make)();
};

// The maker of a kind with a default constructor.
template <typename Base, typename Kind> Base* MakeRecordKind()
{
    return new (std::nothrow) Kind;
}

template <typename Base, size_t N> constexpr bool IsRecordKindTableSorted(const std::array<RecordKind<Base>, N>& table)
{
    for (size_t i = 1; i < N; ++i) {
        if (table[i - 1].tag >= table[i].tag)
            return false;
    }
    return true;
}

// The kind of `tag`; null when the table has none.
template <typename Base, size_t N>
constexpr const RecordKind<Base>* FindRecordKind(const std::array<RecordKind<Base>, N>& table, uint16_t tag)
{
    auto found = std::lower_bound(table.begin(), table.end(), tag,
        [](const RecordKind<Base>& kind, uint16_t wanted) { return kind.tag < wanted; });
    return found != table.end() && found->tag == tag ? &*found : nullptr;
}

// A new empty object of the kind of `tag` in `made`: 14596 for a tag the
// table lacks, 14594 when the object cannot be made.
template <typename Base, size_t N>
[[nodiscard]] uint32_t MakeObjectOfRecordKind(const std::array<RecordKind<Base>, N>& table, uint16_t tag,
    std::unique_ptr<Base>& made)
{
    const RecordKind<Base>* kind = FindRecordKind(table, tag);
    if (!kind)
        return ReportError(Status::NotSupported);
    made.reset(kind->make());
    return made ? 0 : ReportError(Status::MemoryFull);
}
