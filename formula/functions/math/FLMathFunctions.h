#pragma once
// The math and rounding family: Remainder, Abs, Int, Sgn, Sin to Log, Roman,
// Round and Truncate / Fix. Rnd (25) belongs to the interpreter, which owns
// the random number generator.
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"

#include <cstdint>

// The implementation of function `id`; null for ids outside the family.
FLBuiltInFunction FindMathFunction(uint16_t id);
// The rows FindMathFunction searches.
FLFunctionEntries MathFunctionEntries();
