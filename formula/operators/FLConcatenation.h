#pragma once
// Joining strings and arrays. The joined value replaces the left operand
// with the current span; the right operand gives up what it held.
#include "formula/values/FLEvalValuePool.h"

#include <cstdint>

// The longest string the operators make.
constexpr int32_t FLMaxStringLength = 65534;

// 29319 "A string can be at most 65534 characters long." when the joined
// text would pass FLMaxStringLength.
[[nodiscard]] uint32_t ConcatStrings(FLEvalValuePool& pool, FLEvalValue& left, FLEvalValue& right);
// The left elements, then the right ones, in an array of the left array's
// element kinds; 29353 when that would pass FLMaxArrayElements. The right
// array is left empty.
[[nodiscard]] uint32_t ConcatArrays(FLEvalValuePool& pool, FLEvalValue& left, FLEvalValue& right);
