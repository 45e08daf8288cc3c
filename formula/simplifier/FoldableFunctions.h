#pragma once
// Which built-in functions the simplifier may run at compile time: those
// whose result depends on their arguments alone. Functions that read the
// clock or the print date (and custom functions, which may call them) are
// folded only when the caller allows it; functions that read records,
// summaries, random numbers or the state of the report never are.
#include <cstdint>

// Whether a call of function `functionId` with constant arguments may be
// replaced by its value; `foldTimeDependent` admits the clock, date-range
// and custom-function calls.
bool IsFoldableFunction(uint32_t functionId, bool foldTimeDependent);
