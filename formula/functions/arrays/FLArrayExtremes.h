#pragma once
// Maximum and Minimum of an array or a range (ids 98 and 99). Of an array
// the first element that no later one exceeds (ties keep the earlier one);
// of a range, or when the chosen element is a range, its upper (lower)
// bound after normalising, the default of the bound kind when the range
// has none. An empty array is "The size of the array must be greater than
// 0"; elements that cannot be compared are 29331.
#include "formula/functions/FLFunctionCall.h"

uint16_t ArrayExtremeFunction(FLFunctionCall& call);
