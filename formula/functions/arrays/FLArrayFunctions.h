#pragma once
// The array and range family: Sum to PopulationVariance, Maximum, Minimum,
// Count, DistinctCount, UBound and the four bound tests.
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"

#include <cstdint>

// The implementation of function `id`; null for ids outside the family.
FLBuiltInFunction FindArrayFunction(uint16_t id);
// The rows FindArrayFunction searches.
FLFunctionEntries ArrayFunctionEntries();
