#pragma once
// HasLowerBound, HasUpperBound (ids 88, 89), IncludesLowerBound and
// IncludesUpperBound (ids 90, 91) of a range or an array of ranges.
#include "formula/functions/FLFunctionCall.h"

// Whether the range has that bound as stored; of an array, whether every
// range has it (true for an empty array).
uint16_t HasBoundFunction(FLFunctionCall& call);
// Whether the normalised range has that bound and includes it; of an array
// the range with the lowest lower end (highest upper end) decides, the
// earliest of equals, and an empty array gives true.
uint16_t IncludesBoundFunction(FLFunctionCall& call);
