#pragma once
// Count and DistinctCount (ids 100 and 101) of an array or of a range of
// dates or times, and UBound (id 176) of an array.
#include "formula/functions/FLFunctionCall.h"

// Of an array the number of elements (Count) or of elements no earlier one
// equals (DistinctCount). Of a range (either function) the number of days
// or seconds it spans as stored, its excluded ends not counted: a time
// range whose upper end is earlier runs past midnight; a range without
// both ends counts 0; a range of other bounds is 29331.
uint16_t ArrayCountFunction(FLFunctionCall& call);
uint16_t UBoundFunction(FLFunctionCall& call);
