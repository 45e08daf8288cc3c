#pragma once
// The choice family: IIf, Choose, Switch, the record-state functions,
// Color and the format-formula functions.
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"

#include <cstdint>

// The implementation of function `id`; null for ids outside the family.
FLBuiltInFunction FindChoiceFunction(uint16_t id);
// The rows FindChoiceFunction searches.
FLFunctionEntries ChoiceFunctionEntries();
