#pragma once
// The string family: Length to AscW (ids 152 to 157, 164 to 175, 177, 178
// and 180 to 183).
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"

#include <cstdint>

// The implementation of function `id`; null for ids outside the family.
FLBuiltInFunction FindStringFunction(uint16_t id);
// The rows FindStringFunction searches.
FLFunctionEntries StringFunctionEntries();
