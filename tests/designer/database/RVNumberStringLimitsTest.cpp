// The limits of number, currency and string default values: which checks
// refuse with which message, the values within them, the lengths the
// caller's doubles become, and the decimals the number format allows.
#include "designer/database/RVNumberStringLimits.h"

#include "formatting/values/PFDataValueTexts.h"

#include <gtest/gtest.h>

namespace {

// Value texts as the formatting layer reads and writes them.
class NumberStringLimitsTest : public ::testing::Test {
protected:
    // Runs ahead of each test body, so limits that have to read a number out of a text, such as
    // "10.5", find the value texts in place.
    NumberStringLimitsTest() { InstallFormattingDataValueTexts(); }
};

TEST_F(NumberStringLimitsTest, ValidationAnswersTheMessageOfTheFirstFailure)
{
    struct Case {
        int32_t type;
        int16_t box;
        double minimum;
        double maximum;
        const char16_t* mask;
        uint32_t parameterType;
        UINT message;
    };
    // Equal zeros are refused for type 11 with the box at 1, whatever the mask, yet pass with the
    // box at 0 or for type 7. The two mask refusals come with the box at 0, so they don't depend
    // on the range at all.
    const Case cases[] = {
        {11, 1, 0, 0, u"", 0, RVNumberStringLimits::BothZeroMessage},
        {11, 1, 0, 0, u"000", 0, RVNumberStringLimits::BothZeroMessage},
        {11, 0, 0, 0, u"", 0, 0},
        {11, 1, 5, 2, u"", 0, RVNumberStringLimits::MinimumAboveMaximumMessage},
        {11, 1, 2, 5, u"", 0, 0},
        {6, 1, 10, 1, u"", 0, RVNumberStringLimits::MinimumAboveMaximumMessage},
        {7, 1, 0, 0, u"", 0, 0},
        {11, 0, 0, 0, u"Password", 1, RVNumberStringLimits::PasswordMaskMessage},
        {11, 0, 0, 0, u"*", 2, RVNumberStringLimits::PasswordMaskMessage},
        {11, 0, 0, 0, u"password", 0, 0},
    };
    for (const Case& c : cases) {
        RVNumberStringLimits limits(c.type, c.box, c.minimum, c.maximum, CString(c.mask));
        EXPECT_EQ(limits.validate(c.parameterType), c.message)
            << c.type << " " << c.box << " " << c.minimum << "-" << c.maximum << " " << CString(c.mask).ToUtf8();
    }
}

TEST_F(NumberStringLimitsTest, ValuesLieWithinTheCheckedLimits)
{
    // For type 11 the limits are character counts. The minimum 2.9 becomes 2, so one character is
    // too few, two to four fit and five are too many. The four letters of "äöüß" count as four,
    // although UTF-8 would need eight bytes for them. An empty text has length 0 and falls below
    // the minimum.
    RVNumberStringLimits lengths(11, 1, 2.9, 4, CString());
    EXPECT_EQ(lengths.m_minimumLength, 2u) << "a length is truncated";
    EXPECT_FALSE(lengths.isWithinLimits(CString(u"a")));
    EXPECT_TRUE(lengths.isWithinLimits(CString(u"ab")));
    EXPECT_TRUE(lengths.isWithinLimits(CString(u"äöüß")));
    EXPECT_FALSE(lengths.isWithinLimits(CString(u"abcde")));
    EXPECT_FALSE(lengths.isWithinLimits(CString()));
    // Doubles outside the possible lengths are clamped instead of refused: -3 becomes 0, and 70000
    // becomes LongestLength.
    RVNumberStringLimits negative(11, 1, -3, 70000, CString());
    EXPECT_EQ(negative.m_minimumLength, 0u);
    EXPECT_EQ(negative.m_maximumLength, RVNumberStringLimits::LongestLength);
    // For type 6 the same two limits bound the value itself. The maximum is inclusive, so 10
    // passes and 10.5 doesn't, and a text that can't be read as a number is refused.
    RVNumberStringLimits numbers(6, 1, 1, 10, CString());
    EXPECT_TRUE(numbers.isWithinLimits(CString(u"10")));
    EXPECT_FALSE(numbers.isWithinLimits(CString(u"10.5")));
    EXPECT_FALSE(numbers.isWithinLimits(CString(u"zero")));
    // With the box at 0 the limits 1 and 10 have no effect, so 99 passes.
    RVNumberStringLimits open(6, 0, 1, 10, CString());
    EXPECT_TRUE(open.isWithinLimits(CString(u"99")));
}

TEST_F(NumberStringLimitsTest, LengthEditsTakeZeroTo65534)
{
    struct Case {
        const char16_t* text;
        bool read;
        uint32_t length;
    };
    // Spaces around the digits are accepted, but 65535 is refused, not clamped as the constructor
    // does with a length that is too large.
    for (const Case& c : {Case{u"0", true, 0}, Case{u" 65534 ", true, 65534}, Case{u"65535", false, 0},
             Case{u"-1", false, 0}, Case{u"", false, 0}, Case{u"12a", false, 0}}) {
        uint32_t length = 0;
        EXPECT_EQ(RVNumberStringLimits::readLength(CString(c.text), length), c.read) << CString(c.text).ToUtf8();
        // The length is compared only after a successful read; what a refused text leaves in it is
        // not part of this test.
        if (c.read) {
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST_F(NumberStringLimitsTest, MoreDecimalsThanTheNumberFormatShowsAreRefused)
{
    RVNumberStringLimits limits(6, 0, 0, 0, CString());
    // Starts at -1 so that the range check further down fails unless checkDecimals has written the
    // number of decimals it allows.
    int32_t decimals = -1;
    EXPECT_EQ(limits.checkDecimals(CString(u"12"), decimals), 0u);
    ASSERT_EQ(limits.checkDecimals(CString(u"1.5"), decimals), 0u);
    ASSERT_GE(decimals, 0);
    ASSERT_LE(decimals, 15);
    CString tooMany(u"1.");
    // Runs once more than the allowed decimals: with 2 allowed the text becomes "1.555", one digit
    // too many whatever the number format is.
    for (int32_t i = 0; i <= decimals; ++i)
        tooMany += u"5";
    EXPECT_EQ(limits.checkDecimals(tooMany, decimals), RVNumberStringLimits::TooManyDecimalsMessage);
}

} // namespace
