/*
 * Fixes the answers of the platform queries: the NT family, not 9x, and a version that matches as
 * major plus minor hundredths or as 0.0.
 */
#include "foundation/utilities/OsVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(OsVersionTest, ThePlatformIsOfTheNtFamilyAndNever9x)
{
    EXPECT_TRUE(IsWindowsNT());
    EXPECT_FALSE(IsWindows9x());
}

TEST(OsVersionTest, AVersionMatchesOnlyMajorPlusMinorHundredths)
{
    // In this form 6.1 would mean minor version 10, so it must not match.
    struct Case {
        double version;
        bool expected;
    };
    // The platform reports version 6.1: 6 + 1 / 100.
    const Case cases[] = {
        {0.0, true}, {6.01, true}, {6.1, false}, {6.0, false}, {5.01, false}, {6.010001, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.version);
        EXPECT_EQ(IsWindowsNTVersion(each.version), each.expected);
    }
}

} // namespace
