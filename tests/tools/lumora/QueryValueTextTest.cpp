// The text `lumora query` prints for each kind of value the engine reads.
#include "tools/lumora/QueryValueText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Fills a VARIANT by hand, passes it to QueryValueText and compares the text with a literal or
// with what printed() makes of the same number. typed() sets only the type tag after VariantInit,
// so a test must fill the matching member itself; VT_NULL needs none.
VARIANT typed(VARTYPE type)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    return value;
}

TEST(QueryValueTextTest, EachKindOfValueIsPrintedAsSqliteWouldShowItsStoredValue)
{
    struct Case {
        const char* name;
        VARIANT value;
        const char* text;
    };
    VARIANT whole = typed(VT_I4);
    whole.lVal = -42;
    VARIANT real = typed(VT_R8);
    real.dblVal = 0.1 + 0.2;
    VARIANT money = typed(VT_CY);
    // A currency counts ten-thousandths: 123450 / 10000 is 12.345.
    money.cyVal.int64 = 123450;
    VARIANT yes = typed(VT_BOOL);
    // VARIANT_TRUE is -1, yet the text expected is 1, so printing the raw member would fail.
    yes.boolVal = VARIANT_TRUE;
    VARIANT day = typed(VT_DATE);
    day.date = 43466; // 2019-01-01
    VARIANT moment = typed(VT_DATE);
    moment.date = 43466.75;
    VARIANT early = typed(VT_DATE);
    // Day 0 is 1899-12-30, so day 2 is 1900-01-01.
    early.date = 2.0;
    const Case cases[] = {
        {"null", typed(VT_NULL), ""},
        {"whole number", whole, "-42"},
        {"number to 15 digits", real, "0.3"},
        {"currency in units", money, "12.345"},
        {"Boolean", yes, "1"},
        {"date", day, "2019-01-01"},
        {"date and time", moment, "2019-01-01 18:00:00"},
        {"date near the origin", early, "1900-01-01"},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(QueryValueText(entry.value), entry.text) << entry.name;
}

TEST(QueryValueTextTest, WholeNumbersToTwoToTheFiftyThirdPrintEveryDigit)
{
    // A 64-bit integer column is read as a number; "%.15g" would print
    // 9007199254740992 as 9.00719925474099e+15.
    const struct {
        // 2^53 is the largest case written out in full. 2^54 is back to fifteen digits:
        // 1.80143985094820e+16, less its trailing zero.
        double number;
        const char* text;
    } cases[] = {
        {1e15, "1000000000000000"},
        {-1e15, "-1000000000000000"},
        {4503599627370497.0, "4503599627370497"},
        {9007199254740991.0, "9007199254740991"},
        {9007199254740992.0, "9007199254740992"},
        {-9007199254740992.0, "-9007199254740992"},
        {18014398509481984.0, "1.8014398509482e+16"},
    };
    for (const auto& c : cases) {
        VARIANT value = typed(VT_R8);
        value.dblVal = c.number;
        EXPECT_EQ(QueryValueText(value), c.text) << c.text;
    }
}

TEST(QueryValueTextTest, AValueTheEngineCouldNotReadIsMarked)
{
    VARIANT failed = typed(VT_ERROR);
    failed.scode = DISP_E_OVERFLOW;
    EXPECT_EQ(QueryValueText(failed), "<error>");
}

TEST(QueryValueTextTest, TextKeepsARecordOnOneLine)
{
    VARIANT text = typed(VT_BSTR);
    // The backslash is doubled so that a tab, printed as \t, differs from a backslash followed by
    // a t. VariantClear frees this string.
    text.bstrVal = SysAllocString(u"a\tb\nc\\d");
    EXPECT_EQ(QueryValueText(text), "a\\tb\\nc\\\\d");
    VariantClear(&text);
}

} // namespace

// What "%.15g" prints, the text the numbers of a record have always had.
std::string printed(double number)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

TEST(QueryValueTextTest, NumbersAndCurrencyAmountsPrintAsFifteenDigitsOfPrintfWould)
{
    // A whole number from 1e15 to 2^53 would not fit here, since it prints every digit and printf
    // gives an exponent. 1e15 + 0.5 fits because of its fraction: both give 1e+15.
    const double numbers[] = {0.0, -0.0, 1.0, -7.0, 0.05, 0.1 + 0.2, 6.75, 1e-5, 0.0001, 123456789.123456789,
        999999999999999.0, 1e16, 12345678901234567.0, 1e300, -2.5e-300, 0.30000000000000004, 1.0 / 3.0,
        1e15 + 0.5};
    for (const double number : numbers) {
        VARIANT value = typed(VT_R8);
        value.dblVal = number;
        EXPECT_EQ(QueryValueText(value), printed(number)) << number;
    }
    // Even INT64_MAX is only about 922337203685477.58 units, below 1e15, so no amount reaches an
    // exponent; it prints as 922337203685478.
    const int64_t amounts[] = {0, 1, -1, 5, 10, 67500, 195000, -123450, 10000, -10000, 999999999999999,
        -999999999999999, 1000000000000000, -1000000000000000, 123456789012345678, INT64_MAX, INT64_MIN};
    for (const int64_t amount : amounts) {
        VARIANT value = typed(VT_CY);
        value.cyVal.int64 = amount;
        EXPECT_EQ(QueryValueText(value), printed(static_cast<double>(amount) / 10000.0)) << amount;
    }
}
