#pragma once
// Identity of engine objects: two interface pointers are the same object
// when they answer the same IUnknown.
#include "platform/com/IUnknown.h"

// Two nulls are the same; a null and an object are not.
bool SameCOMObject(IUnknown* a, IUnknown* b);
