#pragma once
// Wraps a built-in function so that memory running out while it builds
// texts or arrays becomes the formula error "Memory full." instead of an
// exception leaving the interpreter.
#include "formula/functions/FLFunctionCall.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/CException.h"

#include <new>

template <FLBuiltInFunction Function> uint16_t GuardedFunction(FLFunctionCall& call)
{
    try {
        return Function(call);
    } catch (const std::bad_alloc&) {
        return call.raiseError(Status::MemoryFull);
    } catch (const CMemoryException&) {
        return call.raiseError(Status::MemoryFull);
    }
}

// One row of a family's table: a function id and its implementation.
struct FLFunctionEntry {
    uint16_t id;
    FLBuiltInFunction function;
};

// The implementation of `id` in `table`; null when the table lacks it.
template <size_t N> FLBuiltInFunction FindFunctionEntry(const FLFunctionEntry (&table)[N], uint16_t id)
{
    for (const FLFunctionEntry& entry : table)
        if (entry.id == id)
            return entry.function;
    return nullptr;
}
