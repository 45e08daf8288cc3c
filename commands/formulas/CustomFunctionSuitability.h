#pragma once
// Whether a custom function may be offered for a formula: the experts and
// the formula expert leave out the functions a formula cannot call.
#include "formula/types/FLValueType.h"

#include <cstdint>

class RDFieldDefinitionInterface;

// True when the function is not to be shown in experts or returns no simple
// value; for a formatting formula also when its result cannot stand where
// the formula's value is expected. A null formula has no such value.
bool IsCustomFunctionUnsuitable(int32_t exposedInExperts, FLValueType returnType,
    const RDFieldDefinitionInterface* formula);
