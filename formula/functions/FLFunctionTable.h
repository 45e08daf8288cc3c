#pragma once
// The tables through which each family of built-in functions answers the
// dispatch: one row per function id.
#include "formula/functions/FLFunctionCall.h"

#include <cstddef>
#include <cstdint>
#include <span>

// One row of a family's table: a function id and its implementation.
struct FLFunctionEntry {
    uint16_t id;
    FLBuiltInFunction function;
};

// A family's rows, in the order its finder searches them.
using FLFunctionEntries = std::span<const FLFunctionEntry>;

// The implementation of `id` in `table`; null when the table lacks it.
inline FLBuiltInFunction FindFunctionEntry(FLFunctionEntries table, uint16_t id)
{
    for (const FLFunctionEntry& entry : table)
        if (entry.id == id)
            return entry.function;
    return nullptr;
}
