// The text `lumora query` prints for each kind of value the engine reads.
#include "tools/lumora/data/QueryValueText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// VariantInit leaves the variant empty. The caller then fills the union member that goes with the
// type; VT_NULL has none to fill.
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
        // None of the kinds used in this test owns memory, so the entries can be plain copies and
        // need no VariantClear.
        VARIANT value;
        const char* text;
    };
    VARIANT whole = typed(VT_I4);
    whole.lVal = -42;
    VARIANT real = typed(VT_R8);
    // As a double the sum is 0.30000000000000004; fifteen digits round the tail away.
    real.dblVal = 0.1 + 0.2;
    VARIANT money = typed(VT_CY);
    // A currency counts ten-thousandths: 123450 / 10000 = 12.345.
    money.cyVal.int64 = 123450;
    VARIANT yes = typed(VT_BOOL);
    // VARIANT_TRUE is stored as -1, yet the text must be 1, so the stored number cannot be printed
    // as it stands.
    yes.boolVal = VARIANT_TRUE;
    VARIANT day = typed(VT_DATE);
    day.date = 43466; // 2019-01-01
    VARIANT moment = typed(VT_DATE);
    // The fraction is the time of day: 0.75 * 24 = 18 hours. The whole day above it prints no time
    // at all.
    moment.date = 43466.75;
    VARIANT early = typed(VT_DATE);
    // Day 0 is 1899-12-30, so day 2 is the first day of 1900.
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

TEST(QueryValueTextTest, WholeNumbersToTwoToTheSixtyThirdPrintEveryDigitWithoutExponent)
{
    // A 64-bit integer column is read as a number; "%.15g" would print
    // 9007199254740992 as 9.00719925474099e+15.
    const struct {
        // The list pins both ends of the full-digit range. 2^63 still prints in full although it
        // is one more than an int64_t holds, and 2^64 goes back to an exponent. The sign of -0.0
        // must survive too, which a conversion to an integer would drop.
        double number;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1e15, "1000000000000000"},
        {-1e15, "-1000000000000000"},
        {4503599627370497.0, "4503599627370497"},
        {9007199254740992.0, "9007199254740992"},
        {-9007199254740992.0, "-9007199254740992"},
        {18014398509481984.0, "18014398509481984"},
        {1e16, "10000000000000000"},
        {9223372036854775808.0, "9223372036854775808"},
        {-9223372036854775808.0, "-9223372036854775808"},
        // Past what an integer column gives, a whole number is a real.
        {18446744073709551616.0, "1.84467440737096e+19"},
        {1e300, "1e+300"},
    };
    for (const auto& c : cases) {
        VARIANT value = typed(VT_R8);
        value.dblVal = c.number;
        EXPECT_EQ(QueryValueText(value), c.text) << c.text;
    }
}

// The fixed form of a whole number, which its digits are written in below
// 2^63 by a faster path.
std::string fixedForm(double number)
{
    // The longest fixed form of a double is 309 digits and a sign, so 400 characters are enough.
    // std::to_chars writes no terminating zero, so the string has to end at written.ptr.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 0);
    return std::string(text, written.ptr);
}

TEST(QueryValueTextTest, WholeNumbersOfEveryMagnitudePrintAsTheirFixedForm)
{
    // Every power of two to 2^63, its neighbours with the lowest bits of the
    // mantissa set and cleared, and both signs: the integer path must give
    // the fixed form's digits at each width, at 2^53 where doubles stop
    // being consecutive, and at either end of the 64-bit range.
    for (int exponent = 0; exponent <= 63; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        // From 2^53 up, doubles lie more than 1 apart, and adding 1 could round back to the same
        // number. At exponent 54 the step is 2^(54-52) = 4. Up to exponent 52 a step of 1 keeps
        // the neighbours whole.
        const double spacing = exponent > 52 ? std::ldexp(1.0, exponent - 52) : 1.0;
        // Adding a third sets alternating bits through the mantissa. At exponent 0, power -
        // spacing is 0, so the sign loop tries -0 as well.
        for (const double number : {power, power - spacing, power + spacing, power * 1.5, power + power / 3}) {
            for (const double signedNumber : {number, -number}) {
                // Small powers give fractions, which would take the path for other numbers: at
                // exponent 0, 1.5 becomes 1.
                const double whole = std::trunc(signedNumber);
                // Past 2^63 a whole number prints as a real (above).
                if (std::fabs(whole) > std::ldexp(1.0, 63))
                    continue;
                // The comparison above is strict, so 2^63 itself is still checked. Of exponent 63
                // only it and 2^63 - 2048 get here, with both signs.
                VARIANT value = typed(VT_R8);
                value.dblVal = whole;
                EXPECT_EQ(QueryValueText(value), fixedForm(whole)) << exponent;
            }
        }
    }
}

TEST(QueryValueTextTest, IntegersOfEveryWidthPrintTheirValue)
{
    struct Case {
        const char* name;
        VARIANT value;
        const char* text;
    };
    VARIANT tiny = typed(VT_I1);
    tiny.cVal = -5;
    VARIANT byte = typed(VT_UI1);
    byte.bVal = 200;
    VARIANT shortest = typed(VT_I2);
    shortest.iVal = -32768;
    VARIANT word = typed(VT_UI2);
    word.uiVal = 65535;
    VARIANT dword = typed(VT_UI4);
    dword.ulVal = 4294967295u;
    VARIANT platformInt = typed(VT_INT);
    platformInt.intVal = -7;
    VARIANT platformUnsigned = typed(VT_UINT);
    platformUnsigned.uintVal = 3000000000u;
    VARIANT quad = typed(VT_I8);
    // This value has no positive counterpart in 64 bits, so negating it first to print its digits
    // would overflow.
    quad.llVal = INT64_MIN;
    VARIANT unsignedQuad = typed(VT_UI8);
    // Read as a signed number, these bits would print as -1.
    unsignedQuad.ullVal = UINT64_MAX;
    VARIANT single = typed(VT_R4);
    // This is 2^24, eight digits long; the six digits of a plain "%g" would give 1.67772e+07.
    single.fltVal = 16777216.0f;
    VARIANT half = typed(VT_R4);
    // One half is exact in a float, so widening it to a double adds no stray digits.
    half.fltVal = 0.5f;
    const Case cases[] = {
        {"signed byte", tiny, "-5"},
        {"byte", byte, "200"},
        {"16-bit", shortest, "-32768"},
        {"unsigned 16-bit", word, "65535"},
        {"unsigned 32-bit", dword, "4294967295"},
        {"int", platformInt, "-7"},
        {"unsigned int", platformUnsigned, "3000000000"},
        {"64-bit", quad, "-9223372036854775808"},
        {"unsigned 64-bit", unsignedQuad, "18446744073709551615"},
        {"whole single", single, "16777216"},
        {"single", half, "0.5"},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(QueryValueText(entry.value), entry.text) << entry.name;
}

TEST(QueryValueTextTest, AValueTheEngineCouldNotReadIsMarked)
{
    VARIANT failed = typed(VT_ERROR);
    // The text is the marker alone and shows nothing of this code.
    failed.scode = DISP_E_OVERFLOW;
    EXPECT_EQ(QueryValueText(failed), "<error>");
}

TEST(QueryValueTextTest, TextKeepsARecordOnOneLine)
{
    VARIANT text = typed(VT_BSTR);
    // The backslash is doubled as well, so a backslash and a t in the stored text stay distinct
    // from a real tab. The variant owns this string until VariantClear frees it.
    text.bstrVal = SysAllocString(u"a\tb\nc\\d");
    EXPECT_EQ(QueryValueText(text), "a\\tb\\nc\\\\d");
    VariantClear(&text);
}

} // namespace

// What "%.15g" prints, the text the numbers of a record have always had.
std::string printed(double number)
{
    // The longest text has 22 characters: a sign, 15 digits, a point and an exponent such as
    // e-300.
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

TEST(QueryValueTextTest, OtherNumbersPrintAsFifteenDigitsOfPrintfWould)
{
    // The list includes both sides of a change of form: 0.0001 prints as it is, but 1e-5 as 1e-05.
    // 1e15 + 0.5 is not whole, so it prints as 1e+15, where 1e15 itself prints every digit.
    const double numbers[] = {0.05, 0.1 + 0.2, 6.75, -7.5, 1e-5, 0.0001, 123456789.123456789, 999999999999999.5,
        -2.5e-300, 0.30000000000000004, 1.0 / 3.0, 1e15 + 0.5, 1e20, -1e300};
    for (const double number : numbers) {
        VARIANT value = typed(VT_R8);
        value.dblVal = number;
        EXPECT_EQ(QueryValueText(value), printed(number)) << number;
    }
}

TEST(QueryValueTextTest, CurrencyPrintsExactlyWithAtLeastTwoDecimals)
{
    const struct {
        // Zeros are dropped only after the second decimal: 195000 gives 19.50 and 10 gives 0.001.
        // For -1 the whole part is 0 and carries no sign, so the minus has to be written
        // separately. 123456789012345678 is past 2^53 and would lose digits on the way through a
        // double.
        int64_t tenThousandths;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {10, "0.001"},
        {100, "0.01"},
        {67500, "6.75"},
        {195000, "19.50"},
        {-123450, "-12.345"},
        {10000, "1.00"},
        {-10000, "-1.00"},
        {999999999999999, "99999999999.9999"},
        {123456789012345678, "12345678901234.5678"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        VARIANT value = typed(VT_CY);
        value.cyVal.int64 = c.tenThousandths;
        EXPECT_EQ(QueryValueText(value), c.text) << c.tenThousandths;
    }
}
