#pragma once
// The date and time family of the built-in functions, for the dispatch:
// CDate to Timer (117 to 130), Hour to DayOfWeek (142 to 151), the business
// calendar (184, 185) and the 27 named date ranges (186 to 212).
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"

#include <cstdint>

// The implementation of function `id`; null for an id of another family.
FLBuiltInFunction FindDateTimeFunction(uint16_t id);
// The rows FindDateTimeFunction finds: the date ranges, then the others.
FLFunctionEntries DateTimeFunctionEntries();
