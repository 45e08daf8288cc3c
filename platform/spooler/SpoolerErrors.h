#pragma once
// The platform's common error numbers as this layer sets them (other layers
// declare their own copies with their own types).
#include "platform/base/WinTypes.h"

namespace spooler {

constexpr DWORD errorFileNotFound = 2;
constexpr DWORD errorPathNotFound = 3;
constexpr DWORD errorAccessDenied = 5;
constexpr DWORD errorInvalidHandle = 6;
constexpr DWORD errorNotEnoughMemory = 8;
constexpr DWORD errorInvalidParameter = 87;
constexpr DWORD errorInsufficientBuffer = 122;

// The error for a failed file operation's errno.
DWORD ErrorFromErrno(int error);

} // namespace spooler
