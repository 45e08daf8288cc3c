/*
 * Checks that the HTML clipboard format keeps one number, that its name registers to that number
 * whatever the case, and that the number gives the name back in its usual spelling.
 */
#include "foundation/utilities/HtmlClipboardFormat.h"

#include "platform/user/ClipboardFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HtmlClipboardFormatTest, IsTheFormatRegisteredAsHtmlFormat)
{
    UINT format = GetHtmlClipboardFormat();
    ASSERT_NE(format, 0u);
    EXPECT_EQ(GetHtmlClipboardFormat(), format);
    EXPECT_EQ(RegisterClipboardFormatW(u"html format"), format);
    char16_t name[32];
    ASSERT_GT(GetClipboardFormatNameW(format, name, 32), 0);
    EXPECT_EQ(std::u16string(name), u"HTML Format");
}

} // namespace
