#pragma once
// The status code for the result of a complex-script text call.
#include "platform/base/HResult.h"

#include <cstdint>

// 0 for S_OK; "Memory full." for E_OUTOFMEMORY, "Not supported." for
// E_INVALIDARG, "Not implemented." for any other failure, and "User
// cancelled." for a success code other than S_OK (S_FALSE among them).
uint32_t ErrorIdFromHResult(HRESULT result);
