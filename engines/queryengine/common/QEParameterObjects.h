#pragma once
// The engine's parameter description objects: made for a report, and the
// classes of their value list, values and value registered with the
// engine's classes.
#include "engines/queryengine/IQEParameterObjects.h"

// Registers the class objects of the value list, the values collection and
// the value with the engine's classes.
void RegisterQEParameterClasses();
// A new, empty parameter description; E_OUTOFMEMORY when it cannot be made.
HRESULT CreateQEParameterDescription(IQEParameterDescription** description);
