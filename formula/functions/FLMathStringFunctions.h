#pragma once
// The number, array, string and choice functions of the built-in library,
// for the dispatch: math and rounding, array and range summaries, strings,
// and the choice, record-state, colour and format-formula functions.
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"

#include <array>

#include <cstdint>

// The implementation of function `id`; null for ids these families do not
// implement (Rnd, 25, among them: the interpreter owns its generator).
FLBuiltInFunction FindMathStringFunction(uint16_t id);
// The rows of these families, in the order FindMathStringFunction asks them.
std::array<FLFunctionEntries, 4> MathStringFunctionEntries();
