#pragma once
// The tick count that the reading of records polls and measures its limits
// with: milliseconds since system start, cut to 32 bits like the system's
// tick count (differences stay right across the wrap), at the resolution
// of the system's tick. It is asked for every record read, and the precise
// clock's read cost a share of a short record's time.
#include <cstdint>

#include <time.h>

inline uint32_t ReadingTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
    return static_cast<uint32_t>(milliseconds);
}
