#pragma once
// The HRESULT a container gets for an engine status of loading, starting or
// saving a report in its storage.
#include "platform/base/HResult.h"

#include <cstdint>

// S_OK for 0. Otherwise the status's error record is raised as the
// framework exception that matches it and mapped as the framework maps such
// exceptions: an OLE error gives its own SCODE, memory running out
// E_OUTOFMEMORY, any other status (file, archive, engine) E_UNEXPECTED. No
// COM error information is raised.
HRESULT StorageStatusToHResult(uint32_t status);
