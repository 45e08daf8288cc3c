#pragma once
// The framework's module state: the module's own instance handle and the
// resource handle that string lookups try first.
#include "platform/base/WinTypes.h"

HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE instance);
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);

// String `id` from the resource handle, else from the instance handle.
const char16_t* AfxFindStringResource(UINT id);
