/*
 * Checks the platform layer's scaled division, its conversion between UTF-8 and UTF-16 and its
 * GUID text form against fixed values, edge cases included.
 */
#include "platform/base/Guid.h"
#include "platform/base/Utf.h"
#include "platform/base/WinTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDivTest, RoundsHalfAwayFromZeroWithWideIntermediate)
{
    struct Case {
        int32_t number, numerator, denominator, expected;
    };
    // -1 is the answer both for a result that does not fit 32 bits and for a zero denominator, so
    // a caller cannot tell it from a true -1.
    const Case cases[] = {
        {10, 3, 4, 8},                 // 7.5 rounds up
        {-10, 3, 4, -8},               // -7.5 rounds away from zero
        {10, 1, 3, 3},
        {2000000000, 3, 2, -1},        // 3e9 does not fit
        {2000000000, 2, 4, 1000000000},// the product needs 64 bits
        {1440, 96, 1440, 96},
        {240, 96, 1440, 16},           // a 12-point font's twips in pixels
        {7, 1, 2, 4},                  // 3.5 rounds up
        {-7, 1, 2, -4},                // -3.5 rounds away from zero
        {5, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(UtfTest, RoundTripsEveryPlane)
{
    // The characters take one, two, three, four and one bytes in UTF-8; the fourth is a surrogate
    // pair in UTF-16.
    std::u16string text = u"A\u00e9\u20ac\U0001F600z";
    EXPECT_EQ(ToUtf8(text), "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(UtfTest, IllFormedInputBecomesReplacementCharacters)
{
    // The literal is split because "b" is a hex digit and would otherwise become part of the
    // escape. Here and in the next two cases each bad byte gets a replacement character of its
    // own.
    EXPECT_EQ(FromUtf8("a\xff" "b"), u"a\ufffdb");
    EXPECT_EQ(FromUtf8("\xe2\x82"), u"\ufffd\ufffd");       // truncated sequence
    EXPECT_EQ(FromUtf8("\xc0\xaf"), u"\ufffd\ufffd");       // overlong form
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xd800')), "\xef\xbf\xbd"); // lone surrogate
}

TEST(GuidTest, ParsesAndPrintsTheBracedForm)
{
    GUID guid;
    // Lower-case digits are accepted, while printing gives upper case.
    ASSERT_TRUE(GuidFromString(u"{503842ad-32dc-4323-9826-a69c8b081244}", guid));
    EXPECT_EQ(guid.Data1, 0x503842ADu);
    EXPECT_EQ(guid.Data2, 0x32DC);
    EXPECT_EQ(guid.Data3, 0x4323);
    // Data4 holds the last two groups byte by byte in the order written, so 98 comes first and 44
    // last.
    EXPECT_EQ(guid.Data4[0], 0x98);
    EXPECT_EQ(guid.Data4[7], 0x44);
    EXPECT_EQ(GuidToString(guid), u"{503842AD-32DC-4323-9826-A69C8B081244}");
    // Refused for the missing braces; the next text has them but is one digit short.
    EXPECT_FALSE(GuidFromString(u"503842AD-32DC-4323-9826-A69C8B081244", guid));
    EXPECT_FALSE(GuidFromString(u"{503842AD-32DC-4323-9826-A69C8B08124}", guid));
}

} // namespace
