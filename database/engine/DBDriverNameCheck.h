#pragma once
// The check of a driver name that a host hands in (a table's driver, the
// conversion of every connection to another driver): only a driver of the
// query engine's allow-list may be named, never a path to a library.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// 0 and the driver library `name` maps to (MapLegacyDriverName); 31853
// "Invalid Argument provided." with the reason as its detail when the name
// is empty, holds a path ("/", "\" or ".."), or maps to no driver of the
// engine's allow-list.
[[nodiscard]] uint32_t CheckHostDriverName(const CString& name, CString& library);
