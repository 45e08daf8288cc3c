#pragma once
// The stored-procedure parameter values a host hands in, read from its
// IParameterValueInfos into the data interface's DBParamValueInfoList: one
// DBParamValueInfo per info in the host's order, each with the values of
// its IParameterValues.
#include "platform/base/HResult.h"

class DBParamValueInfoList;
struct IParameterValueInfos;

// Appends to `list`, which then points at what was built (the caller
// deletes it with deleteAll, also after a failure). Every failing call of
// the host's objects ends the build with its HRESULT; E_OUTOFMEMORY when a
// list or value cannot be made; E_POINTER for a null item.
HRESULT BuildParamValueInfoList(IParameterValueInfos* infos, DBParamValueInfoList& list);
