#pragma once
// Element times: 100-nanosecond intervals since 1601 (UTC), as stored.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <ctime>

namespace cfb {

uint64_t CurrentFileTime();
uint64_t FileTimeFromTimespec(const timespec& time);

inline FILETIME ToFileTime(uint64_t time)
{
    return FILETIME{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
}

inline uint64_t FromFileTime(const FILETIME& time)
{
    return static_cast<uint64_t>(time.dwLowDateTime) | (static_cast<uint64_t>(time.dwHighDateTime) << 32);
}

} // namespace cfb
