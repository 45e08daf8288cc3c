#pragma once
// The conversion family of the built-in functions, for the dispatch:
// IsNumeric (158), ToNumber (159), CCur (160), ToText (161), CBool (162),
// ToWords (163) and Val (179).
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"

#include <cstdint>

// The implementation of function `id`; null for an id of another family.
FLBuiltInFunction FindConversionFunction(uint16_t id);
// The rows FindConversionFunction searches.
FLFunctionEntries ConversionFunctionEntries();

namespace ConversionBuiltIns {
uint16_t IsNumeric(FLFunctionCall& call);
uint16_t ToNumber(FLFunctionCall& call);
uint16_t CCur(FLFunctionCall& call);
// Formats through the installed FLValueFormatter (FLValueFormatter.h) but
// for strings and values given a date or time picture.
uint16_t ToText(FLFunctionCall& call);
uint16_t CBool(FLFunctionCall& call);
// Through the number-to-words library of the environment's user function
// manager; without the library (or outside a report) 29326 or 29327, and a
// number the library writes no words for fails with a status too.
uint16_t ToWords(FLFunctionCall& call);
uint16_t Val(FLFunctionCall& call);
} // namespace ConversionBuiltIns
