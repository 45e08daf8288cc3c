#pragma once
// The one comparison of typed field values (sorting, group breaks, top-N
// and every equal, less or greater test of field values), and the number
// form that summaries take of a value.
#include <cstdint>

// Compares two terminated UTF-16 texts (a null one as empty): -1, 0 or 1;
// `context` is the routine's own.
using DSStringCompareRoutine = int32_t (*)(const char16_t* left, const char16_t* right, uintptr_t context);

// Three-way comparison of the values at `a` and `b` (null: a null value) of
// internal value type `type`, -1, 0 or 1:
// - `descending` exactly 1 swaps the two, so nulls (which compare below
//   every value) sort first ascending and last descending;
// - a number or currency that is not a number sorts after every number in
//   both directions (it is decided before the swap), two of them equal;
// - booleans, dates, times and date-times compare by `condition`, the
//   group condition of their type (CompareBooleans, CompareDates,
//   CompareTimes, CompareDateTimes); a condition outside the type's range
//   answers 0;
// - strings and memos compare through `stringCompare` with `stringContext`
//   (a case-sensitive locale comparison when none is given);
// - BLOBs and the types above 15 always compare equal.
int16_t CompareDataValues(const void* a, const void* b, int32_t type, int32_t condition, int32_t descending,
    DSStringCompareRoutine stringCompare, uintptr_t stringContext);

// Booleans (16-bit, zero false) by boolean group condition; a non-zero
// result is a group break:
// 0 any change (signed comparison), 1 change to yes (-1 when a is false
// and b true), 2 change to no (-1 when a is true and b false), 3 every yes
// (-1 when a is true), 4 every no (-1 when a is false), 5 next is yes (-1
// when b is true), 6 next is no (-1 when b is false), 7 and above as 0.
int16_t CompareBooleans(const void* a, const void* b, int32_t condition);

// Strings and memos (types 11, 12 and 13).
bool IsStringValueType(int32_t type);

// The number form: integers (types 0 to 5) times 100, numbers and currency
// as stored (they already hold hundredths), every other type and a null
// value 0.
double ValueToNumber(int32_t type, const void* bytes);

// The case-sensitive and the case-ignoring locale comparison as string
// routines (the context is unused).
int32_t CompareStringValues(const char16_t* left, const char16_t* right, uintptr_t context);
int32_t CompareStringValuesNoCase(const char16_t* left, const char16_t* right, uintptr_t context);
