#pragma once
// The request that asks a user-library function how long a string it
// returns can be, before a formula calling it is stored: a size record of
// the string kind and one description per argument of the call, chained in
// order (UFManagerApi.h). The user function manager passes it to the
// library's size calculation.
#include "engines/ufmanager/UFManagerApi.h"

#include <cstdint>

// The manager's node type of each formula value type (string 7, number 1
// ...); 0 for a type the protocol has no node for.
uint32_t UFNodeTypeOfValueType(uint32_t valueType);

// A description with its record size, no value and no successor.
UFSizeArgumentNode EmptySizeArgument();
// A string-size request for the chain at `first` (none allowed).
UFSizeRecord StringSizeRequest(UFSizeArgumentNode* first);
