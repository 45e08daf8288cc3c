#pragma once
// Building ranges and arrays, and the conversions the compiler inserts
// between numbers and currency amounts and between dates and date-times.
// A value that changes shape is replaced in its slot; the old record is
// freed or becomes part of the new one. Every new value carries the current
// span.
#include "formula/values/FLEvalValuePool.h"

#include <cstdint>

// A null date, a null time, or a date-time with both parts null.
bool IsNullMoment(const FLEvalValue& value);
// A range from `lower` and `upper` (either may be none) with the bound
// flags of `flags`: a bound that is a null date, time or date-time counts
// as absent and an absent one holds the default of the other's kind. Both
// given bounds must be numbers, currency amounts, dates, times, date-times
// or strings of one kind; 29331 otherwise and when both are absent. The
// bounds are taken over, also on failure.
[[nodiscard]] uint32_t MakeRange(FLEvalValuePool& pool, FLEvalValue* lower, FLEvalValue* upper, uint8_t flags,
                                 FLEvalValue*& range);
// An array of the `count` values at `values` (first element first), which
// it takes over, also on failure. `arrayType` is a formula value type 15 to
// 27; a number array whose first element is an integer (or a number range
// array whose first range is one of integers) keeps integers. 29331 for
// an element that does not match.
[[nodiscard]] uint32_t MakeArray(FLEvalValuePool& pool, uint16_t arrayType, FLEvalValue* const* values,
                                 uint16_t count, FLEvalValue*& array);
// The one-value range v to v (flags 3) in place of v.
[[nodiscard]] uint32_t MakeRangeFromValue(FLEvalValuePool& pool, FLEvalValue*& slot);
// An array of such one-value ranges in place of an array of scalars.
[[nodiscard]] uint32_t MakeRangeArrayFromArray(FLEvalValuePool& pool, FLEvalValue& array);
// The opcodes from opNumberToCurrency to opDateRangeArrayToDateTimeRangeArray,
// in place; 29331 for a value of another kind.
[[nodiscard]] uint32_t ConvertValue(FLEvalValuePool& pool, uint8_t opcode, FLEvalValue& value);
