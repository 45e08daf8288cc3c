#pragma once
// Characters against UTF-16 code units: a character that opens with a high
// surrogate takes two units, every other one a single unit. Both walks stop
// at the terminator.
#include "platform/base/WinTypes.h"

#include <cstdint>

// The units that the first `characters` characters of `text` take; -1 for
// a null text, 0 for no characters.
int32_t unitsForChars(LPCWSTR text, int32_t characters);
// The characters that open within the first `units` units of `text` (the
// units that are not high surrogates); -1 for a null text, 0 for no units.
int32_t charsInUnits(LPCWSTR text, int32_t units);
