// The 32-bit numbers a viewer names its windows by: one number per window,
// never reused, and a handle wider than 32 bits comes back whole.
#include "automation/report/ViewerWindowRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

HWND registryTestWindow(uintptr_t value)
{
    return reinterpret_cast<HWND>(value);
}

TEST(ViewerWindowRegistryTest, AWindowKeepsItsNumberAndAWideHandleComesBackWhole)
{
    // Handles whose low 32 bits are alike: cutting either to 32 bits would
    // give the other.
    const HWND wide = registryTestWindow((uintptr_t{0x7F12} << 32) | 0x1000);
    const HWND alike = registryTestWindow(0x1000);
    const uint32_t wideNumber = ViewerWindowRegistry::registerWindow(wide);
    const uint32_t alikeNumber = ViewerWindowRegistry::registerWindow(alike);
    ASSERT_NE(wideNumber, 0u);
    ASSERT_NE(alikeNumber, 0u);
    EXPECT_NE(wideNumber, alikeNumber);
    EXPECT_EQ(ViewerWindowRegistry::registerWindow(wide), wideNumber);
    EXPECT_EQ(ViewerWindowRegistry::windowOf(wideNumber), wide);
    EXPECT_EQ(ViewerWindowRegistry::windowOf(alikeNumber), alike);
    ViewerWindowRegistry::unregisterWindow(wide);
    ViewerWindowRegistry::unregisterWindow(alike);
}

TEST(ViewerWindowRegistryTest, NoNumberIsReusedAndAForgottenOneNamesNothing)
{
    const HWND window = registryTestWindow(0x5A5A0);
    EXPECT_EQ(ViewerWindowRegistry::registerWindow(nullptr), 0u);
    EXPECT_EQ(ViewerWindowRegistry::windowOf(0), nullptr);
    std::set<uint32_t> handedOut;
    for (int round = 0; round < 3; ++round) {
        const uint32_t number = ViewerWindowRegistry::registerWindow(window);
        ASSERT_NE(number, 0u);
        EXPECT_TRUE(handedOut.insert(number).second) << number;
        ViewerWindowRegistry::unregisterWindow(window);
        EXPECT_EQ(ViewerWindowRegistry::windowOf(number), nullptr);
    }
    // Forgetting a window that has no number changes nothing.
    ViewerWindowRegistry::unregisterWindow(window);
    EXPECT_EQ(ViewerWindowRegistry::windowOf(*handedOut.rbegin() + 1), nullptr);
}

} // namespace
