// The CUPS functions the spooler calls, opened from libcups on first use:
// the build needs CUPS's development files, so the library is there.
#include "platform/spooler/CupsLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CupsLibraryTest, OpensOnceWithEveryFunction)
{
    const CupsLibrary* cups = LoadCupsLibrary();
    ASSERT_NE(cups, nullptr);
    EXPECT_EQ(LoadCupsLibrary(), cups);
    const void* const functions[] = {
        reinterpret_cast<const void*>(cups->cupsAddOption), reinterpret_cast<const void*>(cups->cupsPrintFile2),
        reinterpret_cast<const void*>(cups->httpConnect2), reinterpret_cast<const void*>(cups->ippGetResolution),
        reinterpret_cast<const void*>(cups->cupsLastError)};
    for (const void* function : functions)
        EXPECT_NE(function, nullptr);
}

// The options kept by one of the library's functions are read back by
// another: the pointers are CUPS's own, each under its own name.
TEST(CupsLibraryTest, OptionsAddedAreFoundAndFreed)
{
    const CupsLibrary* cups = LoadCupsLibrary();
    ASSERT_NE(cups, nullptr);
    cups_option_t* options = nullptr;
    int count = cups->cupsAddOption("copies", "3", 0, &options);
    count = cups->cupsAddOption("media", "iso_a4_210x297mm", count, &options);
    ASSERT_EQ(count, 2);
    const char* copies = cups->cupsGetOption("copies", count, options);
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(std::string(copies), "3");
    EXPECT_EQ(cups->cupsGetOption("sides", count, options), nullptr);
    cups->cupsFreeOptions(count, options);
}

} // namespace
