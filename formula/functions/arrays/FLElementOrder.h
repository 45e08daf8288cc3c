#pragma once
// The order of array elements and range bounds as the array functions see
// it: numbers, currency and integers by their amounts rounded to 15
// significant digits, strings by the user's locale (with or without case),
// dates, times and date-times in time order, false before true, and ranges
// by their ends. Values of kinds that cannot be compared have no order.
#include "formula/functions/FLFunctionCall.h"
#include "formula/values/FLEvalValue.h"

// Whether strings compare with regard to case: the report's setting, or
// without case when the formula runs on its own.
bool ComparesCaseSensitively(const FLFunctionCall& call);

// True with `order` -1, 0 or 1 for two comparable values; ranges compare by
// their lower ends, then their upper ends, then their flags.
bool CompareElements(const FLEvalValue& left, const FLEvalValue& right, bool caseSensitive, int& order);

// A range's bounds after normalising: when both are present and the lower
// one compares greater, the bounds and their included bits are exchanged.
// The range itself is left as it is.
struct FLRangeEnds {
    const FLEvalValue* lower = nullptr;
    const FLEvalValue* upper = nullptr;
    bool hasLower = false;
    bool hasUpper = false;
    bool lowerIncluded = false;
    bool upperIncluded = false;
};
FLRangeEnds NormalizedEnds(const FLEvalValue& range, bool caseSensitive);

// Two ranges by their lower ends (a missing one lowest) or by their upper
// ends (a missing one highest), each normalised; false when the bounds
// cannot be compared.
bool CompareRangeEnds(const FLEvalValue& left, const FLEvalValue& right, bool upperEnds, bool caseSensitive,
                      int& order);
