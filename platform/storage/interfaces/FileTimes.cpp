/*
 * Converts system clock times to 100-nanosecond counts since 1601.
 */
#include "platform/storage/interfaces/FileTimes.h"

namespace cfb {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr uint64_t EpochDifference = 11644473600ull;

} // namespace

uint64_t FileTimeFromTimespec(const timespec& time)
{
    // Times before 1970 become 0, even those after 1601. Below, nanoseconds round down: 250 ns
    // adds 2 units.
    if (time.tv_sec < 0)
        return 0;
    return (static_cast<uint64_t>(time.tv_sec) + EpochDifference) * 10000000ull +
           static_cast<uint64_t>(time.tv_nsec) / 100;
}

uint64_t CurrentFileTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return FileTimeFromTimespec(now);
}

} // namespace cfb
