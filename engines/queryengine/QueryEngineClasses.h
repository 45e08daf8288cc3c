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
// CreateQueryEngineObject asked for in the server kinds `context`
// (CLSCTX_*). The registered factories are in-process servers: a context
// without CLSCTX_INPROC_SERVER finds no class (QE_E_CLASS_NOT_REGISTERED).
HRESULT CreateQueryEngineInstance(REFCLSID clsid, DWORD context, REFIID iid, void** object);
