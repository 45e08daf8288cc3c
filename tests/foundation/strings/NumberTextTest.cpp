#include "foundation/strings/NumberText.h"

#include "platform/mfc/core/CString.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string utf8OrNull(const char16_t* text)
{
    return text ? CString(text).ToUtf8() : "(null)";
}

TEST(NumberTextTest, StringToDouble)
{
    struct Case {
        const char16_t* text;
        char16_t decimalChar;
        double expected;
        int16_t valid;
    };
    const Case cases[] = {
        {u"  -12.5", u'.', -12.5, 1},
        {u"12.5 ", u'.', 12.5, 0},
        {u"1,5", u'.', 1.0, 0},
        {u"1,5", u',', 1.5, 1},
        {u"1.5", u',', 1.0, 0},
        {u"--1", u'.', 0.0, 0},
        {u"", u'.', 0.0, 0},
        {u"   ", u'.', 0.0, 0},
        {u"-", u'.', 0.0, 0},
        {u"- 1", u'.', 0.0, 0}, // a blank after the sign stops
        {u". 5", u'.', 0.0, 0},
        {u".", u'.', 0.0, 0},
        {u".5", u'.', 0.5, 1},
        {u"5.", u'.', 5.0, 1},
        {u"-0", u'.', 0.0, 1},
        {u"+1", u'.', 0.0, 0},
        {u"1e5", u'.', 1.0, 0},
        {u"1 000", u'.', 1.0, 0},
        {u"1.2.3", u'.', 1.2, 0},
        {u"12-3", u'.', 12.0, 0},
        {u"\t\u00a07", u'.', 7.0, 1},     // leading blanks of any kind
        {u"\r\n7", u'.', 0.0, 0},          // line breaks are not blank
        {u"abc", u'.', 0.0, 0},
        {u"7\xD800", u'.', 7.0, 0},
        {u"\u0663", u'.', 0.0, 0},         // only ASCII digits count
        {u"0.1", u'.', 0.1, 1},
        {u"123456789.125", u'.', 123456789.125, 1},
        {u"00012", u'.', 12.0, 1},
    };
    for (const Case& c : cases) {
        int16_t valid = -1;
        double value = StringToDouble(c.text, c.decimalChar, &valid);
        EXPECT_EQ(value, c.expected) << utf8OrNull(c.text);
        EXPECT_EQ(valid, c.valid) << utf8OrNull(c.text);
    }
    EXPECT_EQ(StringToDouble(u"-0", u'.', nullptr), 0.0);
    EXPECT_TRUE(std::signbit(StringToDouble(u"-0", u'.')));
    int16_t valid = -1;
    EXPECT_EQ(StringToDouble(nullptr, u'.', &valid), 0.0);
    EXPECT_EQ(valid, 0);
}

TEST(NumberTextTest, StringToDoubleOfHugeTextsDoesNotFail)
{
    int16_t valid = 0;
    std::u16string big(400, u'9');
    EXPECT_TRUE(std::isinf(StringToDouble(big.c_str(), u'.', &valid)));
    EXPECT_EQ(valid, 1);
    std::u16string small = u"0." + std::u16string(400, u'0') + u"1";
    EXPECT_EQ(StringToDouble(small.c_str(), u'.', &valid), 0.0); // the divisor ran out of range
    EXPECT_EQ(valid, 1);
    std::u16string both = big + u"." + big;
    EXPECT_TRUE(std::isnan(StringToDouble(both.c_str(), u'.', &valid)));
    EXPECT_EQ(valid, 1);
    std::u16string longFraction = u"1." + std::u16string(30, u'5');
    EXPECT_NEAR(StringToDouble(longFraction.c_str(), u'.', &valid), 1.5555555555555556, 1e-15);
}

TEST(NumberTextTest, StringToDoubleWithDotAndLocale)
{
    int16_t valid = 0;
    EXPECT_EQ(StringToDoubleWithDot(u"2.25", &valid), 2.25);
    EXPECT_EQ(valid, 1);
    {
        ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(StringToDoubleLocale(u"2,25", &valid), 2.25);
        EXPECT_EQ(valid, 1);
        EXPECT_EQ(StringToDoubleLocale(u"2.25", &valid), 2.0);
        EXPECT_EQ(valid, 0);
    }
    {
        ScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(StringToDoubleLocale(u"2.25", &valid), 2.25);
        EXPECT_EQ(valid, 1);
    }
}

TEST(NumberTextTest, StringToInt)
{
    struct Case {
        const char16_t* text;
        int32_t expected;
    };
    const Case cases[] = {
        {u"42", 42},
        {u"  -17x", -17},
        {u"+8", 8},
        {u"\t\n 5", 5},
        {u"", 0},
        {u"x1", 0},
        {u"- 1", 0},
        {u"--1", 0},
        {u"12.9", 12},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"99999999999999999999", INT32_MAX},
        {u"-99999999999999999999", INT32_MIN},
        {u"\u0663", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.expected) << utf8OrNull(c.text);
    EXPECT_EQ(StringToInt(nullptr), 0);
}

TEST(NumberTextTest, FormatDouble)
{
    struct Case {
        double value;
        int32_t precision;
        bool fixed;
        char16_t decimalChar;
        const char16_t* expected; // null: fails
    };
    const Case cases[] = {
        {3.14159, 2, true, u'.', u"3.14"},
        {3.14159, 2, true, u',', u"3,14"},
        {3.14159, 3, false, u',', u"3,14"},
        {1234567.0, 3, false, u'.', u"1.23e+06"},
        {0.0001, 2, false, u'.', u"0.0001"},
        {100.0, 0, true, u'.', u"100"},
        {100.0, 0, false, u'.', u"1e+02"},
        {-0.5, 1, true, u',', u"-0,5"},
        {2.5, -1, true, u'.', u"2.500000"}, // a negative precision is the default 6
        {1e300, 2, true, u'.', nullptr},     // longer than the buffer
        {1e100, 0, true, u'.', nullptr},
        {1e99, 0, true, u'.', u"999999999999999967336168804116691273849533185806555472917961779471295845921727862608739868455469056"},
        {1e98, 0, false, u'.', u"1e+98"},
        {std::numeric_limits<double>::infinity(), 2, true, u'.', u"inf"},
    };
    for (const Case& c : cases) {
        auto text = FormatDouble(c.value, c.precision, c.fixed, c.decimalChar);
        if (!c.expected) {
            EXPECT_FALSE(text) << c.value;
            continue;
        }
        ASSERT_TRUE(text) << c.value;
        EXPECT_EQ(std::u16string(text.get()), c.expected) << c.value;
    }
}

TEST(NumberTextTest, FormatDoubleWithDotAndLocale)
{
    auto dot = FormatDoubleWithDot(1.5, 2, true);
    ASSERT_TRUE(dot);
    EXPECT_EQ(std::u16string(dot.get()), u"1.50");
    ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
    auto local = FormatDoubleLocale(1.5, 2, true);
    ASSERT_TRUE(local);
    EXPECT_EQ(std::u16string(local.get()), u"1,50");
}

TEST(NumberTextTest, FormatIntWithWidth)
{
    struct Case {
        int16_t value;
        int32_t width;
        const char16_t* expected;
    };
    const Case cases[] = {
        {42, 5, u"   42"},
        {-42, 5, u"  -42"},
        {42, 0, u"42"},
        {-32768, 7, u" -32768"},
        {-32768, 3, u"-32768"},
        {42, -4, u"42  "},
        {42, 8, nullptr},
        {42, 100000, nullptr},
        {42, INT32_MIN, nullptr},
    };
    for (const Case& c : cases) {
        auto text = FormatIntWithWidth(c.value, c.width);
        if (!c.expected) {
            EXPECT_FALSE(text) << c.width;
            continue;
        }
        ASSERT_TRUE(text) << c.width;
        EXPECT_EQ(std::u16string(text.get()), c.expected) << c.width;
    }
}

} // namespace
