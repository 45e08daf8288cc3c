#include "foundation/strings/CSString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

std::string formatUtf8(const CString& text)
{
    return text.ToUtf8();
}

TEST(CSStringNumberFormatTest, IntegerFormats)
{
    struct Case {
        const char* name;
        bool (*format)(CSString&, bool, uint16_t);
        bool zeroPad;
        uint16_t width;
        const char16_t* expected; // null: fails
    };
    auto unsigned7 = [](CSString& s, bool z, uint16_t w) { return s.formatUnsigned(7, z, w); };
    auto unsignedMax = [](CSString& s, bool z, uint16_t w) { return s.formatUnsigned(65535, z, w); };
    auto intMin = [](CSString& s, bool z, uint16_t w) { return s.formatInt(-32768, z, w); };
    auto intMinus5 = [](CSString& s, bool z, uint16_t w) { return s.formatInt(-5, z, w); };
    auto ulongMax = [](CSString& s, bool z, uint16_t w) { return s.formatUnsignedLong(4294967295u, z, w); };
    auto longMin = [](CSString& s, bool z, uint16_t w) { return s.formatLong(INT32_MIN, z, w); };
    auto long42 = [](CSString& s, bool z, uint16_t w) { return s.formatLong(42, z, w); };
    const Case cases[] = {
        {"7 zero 3", unsigned7, true, 3, u"007"},
        {"7 zero 8", unsigned7, true, 8, nullptr},
        {"7 zero 7", unsigned7, true, 7, u"0000007"},
        {"7 space 3", unsigned7, false, 3, u"  7"},
        {"7 zero alone", unsigned7, true, 0, u"7"},
        {"7 plain", unsigned7, false, 0, u"7"},
        {"7 huge width", unsigned7, false, 65535, nullptr},
        {"65535 width 3", unsignedMax, false, 3, u"65535"}, // a wider value is no failure
        {"-32768", intMin, false, 0, u"-32768"},
        {"-32768 zero 7", intMin, true, 7, u"-032768"},
        {"-5 zero 4", intMinus5, true, 4, u"-005"},
        {"-5 width 7", intMinus5, false, 7, u"     -5"},
        {"ulong max", ulongMax, false, 0, u"4294967295"},
        {"ulong max zero 12", ulongMax, true, 12, u"004294967295"},
        {"ulong max 13", ulongMax, false, 13, nullptr},
        {"long min", longMin, false, 0, u"-2147483648"},
        {"long min 12", longMin, false, 12, u" -2147483648"},
        {"42 zero 5", long42, true, 5, u"00042"},
    };
    for (const Case& c : cases) {
        CSString text(u"unchanged");
        bool ok = c.format(text, c.zeroPad, c.width);
        EXPECT_EQ(ok, c.expected != nullptr) << c.name;
        EXPECT_EQ(text, c.expected ? c.expected : u"unchanged") << c.name;
    }
}

struct NumberCase {
    double value;
    int32_t decimals;
    bool inUnits;
    const char16_t* expected; // null: fails and leaves the text
    bool negative;
};

void checkFormats(const NumberCase* cases, size_t count,
                  bool (CSString::*format)(double, bool&, int32_t, bool), const char* name)
{
    for (size_t i = 0; i < count; ++i) {
        const NumberCase& c = cases[i];
        CSString text(u"unchanged");
        bool negative = !c.negative;
        bool ok = (text.*format)(c.value, negative, c.decimals, c.inUnits);
        std::string label = std::string(name) + " " + std::to_string(c.value) + " / " + std::to_string(c.decimals);
        EXPECT_EQ(ok, c.expected != nullptr) << label;
        EXPECT_EQ(text, c.expected ? c.expected : u"unchanged") << label << " gave " << formatUtf8(text);
        if (ok && std::isfinite(c.value)) { // see ScientificLeavesNegativeAloneForNonFinite
            EXPECT_EQ(negative, c.negative) << label;
        }
    }
}

TEST(CSStringNumberFormatTest, FormatFixed)
{
    const NumberCase cases[] = {
        {123.456, 2, true, u"123.46", false},
        {-0.05, 2, true, u"0.05", true},
        {1234, 2, false, u"12.34", false},
        {123.456, 0, true, u"123", false},
        {0.5, 2, true, u"0.50", false},
        {0.05, 2, true, u"0.05", false},
        {0.1 + 0.2, 17, true, u"0.30000000000000000", false},
        {0.0, 2, true, u"0.00", false},
        {0.0, 0, true, u"0", false},
        {-0.0, 1, true, u"0.0", true},
        {0.004, 2, true, u"0", false},   // rounds to nothing at two places
        {0.005, 2, true, u"0.01", false},
        {0.995, 2, true, u"0.99", false}, // 0.99499999... in binary
        {0.5, 0, true, u"1", false},      // halves away from zero
        {2.5, 0, true, u"3", false},
        {-2.5, 0, true, u"3", true},
        {0.125, 2, true, u"0.13", false},
        {9.995, 2, true, u"9.99", false},
        {99.5, 0, true, u"100", false},
        {0.96, 1, true, u"1.0", false},
        // Digits past the 15th significant one show as zeros.
        {1e15 + 0.3, 2, true, u"1000000000000000.00", false},
        {123456789012.345678, 4, true, u"123456789012.3460", false},
        {1234567890123456789.0, 0, true, u"1234567890123460000", false},
        {999999999999999.9, 1, true, u"1000000000000000.0", false}, // carry through fifteen nines
        {9.999999999999999, 15, true, u"10.000000000000000", false},
        {1e23, 1, true, u"100000000000000000000000.0", false},
        {123456.0, 2, false, u"1234.56", false},
        {1.0, 99, true, nullptr, false}, // 99 digits fit, 100 do not
        {10.0, 98, true, nullptr, false},
        {1e300, 2, true, nullptr, false},
        {infinity, 2, true, nullptr, false},
        {std::nan(""), 2, true, nullptr, false},
        {1.0, -1, true, nullptr, false},
    };
    checkFormats(cases, std::size(cases), &CSString::formatFixed, "fixed");
}

TEST(CSStringNumberFormatTest, FixedFillsNinetyNineDigits)
{
    CSString text;
    bool negative = true;
    ASSERT_TRUE(text.formatFixed(0.1, negative, 99, true));
    EXPECT_EQ(text, u"0.1" + std::u16string(98, u'0'));
    EXPECT_FALSE(negative);
    ASSERT_TRUE(text.formatScientific(0.1, negative, 98, true));
    EXPECT_EQ(text, u"1." + std::u16string(98, u'0') + u"e-001");
}

TEST(CSStringNumberFormatTest, FormatScientific)
{
    const NumberCase cases[] = {
        {12345.678, 2, true, u"1.23e+004", false},
        {0.0123, 1, true, u"1.2e-002", false},
        {-12345.678, 2, true, u"1.23e+004", true},
        {1.0, 0, true, u"1e+000", false},
        {0.5, 2, true, u"5.00e-001", false},
        {9.996, 2, true, u"1.00e+001", false}, // the rounding carries into the exponent
        {0.0, 2, true, u"0.00e+000", false},
        {1e300, 3, true, u"1.000e+300", false},
        {5e-324, 1, true, u"4.9e-324", false},
        {123456.0, 1, false, u"1.2e+003", false},
        {2.5, 0, true, u"3e+000", false},
        {0.1 + 0.2, 16, true, u"3.0000000000000000e-001", false},
        // Sixteen significant nines round up at the 15th digit, and the text
        // then has one digit more.
        {9.999999999999999, 15, true, u"1.0000000000000000e+001", false},
        {infinity, 2, true, u"inf", false},
        {std::nan(""), 2, true, u"nan", false},
        {1.0, 99, true, nullptr, false},
        {1.0, -1, true, nullptr, false},
    };
    checkFormats(cases, std::size(cases), &CSString::formatScientific, "scientific");
}

TEST(CSStringNumberFormatTest, ScientificLeavesNegativeAloneForNonFinite)
{
    CSString text;
    bool negative = true;
    EXPECT_TRUE(text.formatScientific(-infinity, negative, 2, true));
    EXPECT_EQ(text, u"inf");
    EXPECT_TRUE(negative);
    negative = false;
    EXPECT_TRUE(text.formatScientific(-infinity, negative, 2, true));
    EXPECT_FALSE(negative);
}

TEST(CSStringNumberFormatTest, RoundDigitsTo15)
{
    struct Case {
        const char16_t* digits;
        const char16_t* expected;
        int32_t pointChange;
    };
    const Case cases[] = {
        {u"9999999999999999", u"10000000000000000", 1},
        {u"999999999999999", u"999999999999999", 0}, // fifteen digits stay
        {u"1234567890123454", u"1234567890123450", 0},
        {u"1234567890123455", u"1234567890123460", 0},
        {u"12345678901234949999", u"12345678901234900000", 0},
        {u"12345678901234999", u"12345678901235000", 0},
        {u"1999999999999995", u"2000000000000000", 0},
        {u"99999999999999950", u"100000000000000000", 1},
        {u"", u"", 0},
    };
    for (const Case& c : cases) {
        CSString text(c.digits);
        int32_t point = 3;
        EXPECT_TRUE(text.roundDigitsTo15(point));
        EXPECT_EQ(text, c.expected) << formatUtf8(c.digits);
        EXPECT_EQ(point, 3 + c.pointChange) << formatUtf8(c.digits);
    }
}

} // namespace
