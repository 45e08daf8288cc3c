#pragma once
// The last-error values that the national-language functions set. The values
// 87 and 122 already have their platform names in the registry and module
// layers (ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER); this layer
// uses the same values under its own names so that it includes neither.
#include "platform/base/WinTypes.h"

constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

namespace nls {
constexpr DWORD errorInvalidParameter = 87;
constexpr DWORD errorInsufficientBuffer = 122;
} // namespace nls
