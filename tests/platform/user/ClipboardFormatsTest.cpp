/*
 * Checks that a name registers to one format from 0xC000 up whatever its letter case, and that
 * empty or null names and formats without a registered name give 0.
 */
#include "platform/user/ClipboardFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ClipboardFormatsTest, ANameKeepsItsFormatWhateverItsCase)
{
    UINT format = RegisterClipboardFormatW(u"Lumora Test Format");
    ASSERT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(u"LUMORA test FORMAT"), format);
    EXPECT_NE(RegisterClipboardFormatW(u"Lumora Other Format"), format);

    char16_t name[8];
    // Eight units hold seven characters and the terminator, so the name is cut.
    EXPECT_EQ(GetClipboardFormatNameW(format, name, 8), 7);
    EXPECT_EQ(std::u16string(name), u"Lumora ");
    EXPECT_EQ(GetClipboardFormatNameW(CF_UNICODETEXT, name, 8), 0);
    EXPECT_EQ(GetClipboardFormatNameW(0xFFFF, name, 8), 0);
    EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
    EXPECT_EQ(RegisterClipboardFormatW(nullptr), 0u);
}

} // namespace
