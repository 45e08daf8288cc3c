#pragma once
// The engine's class objects: an engine registers the factory of each of its
// creatable classes, and callers make instances by class id through them.
#include "platform/com/ClassFactory.h"

// Registers `factory` for `clsid` (a reference is taken), replacing the one
// registered before; null revokes the class.
void RegisterQueryEngineClass(REFCLSID clsid, IClassFactory* factory);
// A new instance of `clsid` answering `iid`; QE_E_CLASS_NOT_REGISTERED when
// no factory is registered for it.
HRESULT CreateQueryEngineObject(REFCLSID clsid, REFIID iid, void** object);
