#include "foundation/utilities/OsVersion.h"

#include <cstdint>

namespace {

constexpr uint32_t PlatformWin32Windows = 1;
constexpr uint32_t PlatformWin32NT = 2;

struct OsVersionRecord {
    uint32_t majorVersion;
    uint32_t minorVersion;
    uint32_t platformId;
};

// The version this platform reports: an NT-family system of version 6.1, so
// that every "version 5 or later" and "version 6 or later" path is taken.
OsVersionRecord queryVersion()
{
    return OsVersionRecord{6, 1, PlatformWin32NT};
}

// Filled once; every thread computes the same value, so no lock is needed.
const OsVersionRecord& cachedVersion()
{
    static const OsVersionRecord record = queryVersion();
    return record;
}

} // namespace

bool IsWindowsNT()
{
    return cachedVersion().platformId == PlatformWin32NT;
}

bool IsWindows9x()
{
    return cachedVersion().platformId == PlatformWin32Windows;
}

bool IsWindowsNTVersion(double version)
{
    OsVersionRecord record = queryVersion();
    if (record.platformId != PlatformWin32NT)
        return false;
    if (version == 0.0)
        return true;
    return static_cast<double>(record.majorVersion) + static_cast<double>(record.minorVersion) / 100.0 == version;
}
