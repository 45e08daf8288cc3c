/*
 * Checks that stepping through UTF-16 text moves by single code units and stays within the
 * terminator and the given start.
 */
#include "platform/nls/CharNext.h"

#include <gtest/gtest.h>

namespace {

TEST(CharNextTest, StepsOneUnitAndStopsAtTheTerminator)
{
    const char16_t text[] = {u'a', 0xD83D, 0xDE00, 0};
    EXPECT_EQ(CharNextW(text), text + 1);
    EXPECT_EQ(CharNextW(text + 1), text + 2) << "a surrogate pair takes two steps";
    EXPECT_EQ(CharNextW(text + 3), text + 3);
    EXPECT_EQ(CharNextW(nullptr), nullptr);
}

TEST(CharNextTest, StepsBackNeverBeforeTheStart)
{
    const char16_t text[] = u"abc";
    EXPECT_EQ(CharPrevW(text, text + 2), text + 1);
    EXPECT_EQ(CharPrevW(text, text + 1), text);
    EXPECT_EQ(CharPrevW(text, text), text);
    // A start past the position, or a null start, leaves the position where it is.
    EXPECT_EQ(CharPrevW(text + 1, text), text + 1);
    EXPECT_EQ(CharPrevW(nullptr, text + 1), text + 1);
}

} // namespace
