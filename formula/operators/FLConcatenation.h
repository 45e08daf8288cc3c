#pragma once
// Joining strings and arrays. The joined value replaces the left operand
// with the current span; the right operand gives up what it held.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/values/FLEvalValuePool.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdint>
#include <new>

// The longest string the operators make.
constexpr int32_t FLMaxStringLength = 65534;

// ConcatStrings's failures: 29331 for an operand that is no string, else
// 29319 when the joined text would pass FLMaxStringLength.
[[nodiscard]] uint32_t RefuseConcatStrings(FLEvalValuePool& pool, const FLEvalValue& left, const FLEvalValue& right);

// 29319 "A string can be at most 65534 characters long." when the joined
// text would pass FLMaxStringLength. Inline, for the run loop: the right
// text is appended to the left one in its own storage, which a record
// reused from the pool's free list has kept from its last text.
[[nodiscard]] inline uint32_t ConcatStrings(FLEvalValuePool& pool, FLEvalValue& left, FLEvalValue& right)
{
    if (left.kind != FLEvalKind::String || right.kind != FLEvalKind::String ||
        static_cast<int64_t>(left.text.GetLength()) + right.text.GetLength() > FLMaxStringLength) [[unlikely]]
        return RefuseConcatStrings(pool, left, right);
    try {
        left.text += right.text;
    } catch (const std::bad_alloc&) {
        return pool.raise(Status::MemoryFull);
    }
    left.start = pool.getSpanStart();
    left.end = pool.getSpanEnd();
    return Status::Ok;
}
// The left elements, then the right ones, in an array of the left array's
// element kinds; 29353 when that would pass FLMaxArrayElements. The right
// array is left empty.
[[nodiscard]] uint32_t ConcatArrays(FLEvalValuePool& pool, FLEvalValue& left, FLEvalValue& right);
