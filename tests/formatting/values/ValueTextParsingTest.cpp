// Text read back as typed values, by a US English user's default formats,
// and values written as formula source.
#include "formatting/values/ValueTextParsing.h"

#include "data/values/ValueBuffers.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

struct ParseBufferFree {
    void operator()(void* buffer) const { FreeValueBuffer(buffer); }
};
using ParseBuffer = std::unique_ptr<void, ParseBufferFree>;

struct ParseOutcome {
    bool made = false;
    uint16_t flag = 0;
    ParseBuffer value;
};

ParseOutcome parseOutcome(int32_t type, const char* text, bool withFlag = true, uint16_t useSettings = 0)
{
    ParseOutcome outcome;
    outcome.flag = 7;
    outcome.value.reset(ParseValueTextCore(type, 0, CString::FromUtf8(text), withFlag ? &outcome.flag : nullptr,
                                           useSettings));
    outcome.made = outcome.value != nullptr;
    return outcome;
}

template <typename T> T parsedAs(const ParseOutcome& outcome)
{
    T value{};
    std::memcpy(&value, outcome.value.get(), sizeof value);
    return value;
}

uint32_t parseDay(int16_t year, uint16_t month, uint16_t d)
{
    return static_cast<uint32_t>(DateToDayNumber(year, month, d));
}

constexpr uint32_t ParseNull = 0xFFFFFFFF;

struct NumberReadCase {
    int32_t type;
    const char* text;
    bool valid;
    double hundredths;
};

const NumberReadCase NumberReadCases[] = {
    {6, "1,234.50", true, 123450},
    // Thousand symbols go wherever they stand.
    {6, "1,2,3", true, 12300},
    {6, "-1.25", true, -125},
    {6, "1.25-", true, -125},
    {6, "(1.25)", true, -125},
    {6, "+4", true, 400},
    {6, "1.5e+3", true, 150000},
    // An exponent needs its sign.
    {6, "1.5e3", false, 0},
    {6, "", false, 0},
    {6, "abc", false, 0},
    {7, "$ 5", true, 500},
    {7, "-$5.25", true, -525},
    {7, "5$", true, 500},
    {7, "\u00A0$\u00A05", true, 500},
};

TEST(ValueTextParsing, NumbersAndCurrency)
{
    TestModule module;
    for (const NumberReadCase& c : NumberReadCases) {
        const ParseOutcome outcome = parseOutcome(c.type, c.text);
        EXPECT_EQ(outcome.flag, c.valid ? 1 : 0) << c.text;
        ASSERT_EQ(outcome.made, c.valid) << c.text;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(parsedAs<double>(outcome), c.hundredths) << c.text;
        }
    }
}

TEST(ValueTextParsing, IntegersInTheirTypesWidth)
{
    TestModule module;
    EXPECT_EQ(parsedAs<int32_t>(parseOutcome(4, "(12)")), -12);
    EXPECT_EQ(parsedAs<int32_t>(parseOutcome(4, "12-")), -12);
    EXPECT_EQ(parsedAs<int16_t>(parseOutcome(2, "1,234")), 1234);
    EXPECT_EQ(parsedAs<int8_t>(parseOutcome(0, "-5")), -5);
    // Stored in the type's width: 300 does not fit a byte.
    EXPECT_EQ(parsedAs<uint8_t>(parseOutcome(1, "300")), 300 % 256);
    EXPECT_EQ(parsedAs<uint32_t>(parseOutcome(5, "4000000000")), 4000000000u);
    // A decimal part is cut.
    EXPECT_EQ(parsedAs<int32_t>(parseOutcome(4, "7.9")), 7);
    // Signed types stop at the 32-bit range.
    EXPECT_EQ(parsedAs<int32_t>(parseOutcome(4, "99999999999")), 2147483647);

    const ParseOutcome withFlag = parseOutcome(4, "12abc");
    EXPECT_FALSE(withFlag.made);
    EXPECT_EQ(withFlag.flag, 0);
    // Without a flag the text is read as far as it goes.
    const ParseOutcome without = parseOutcome(4, "12abc", false);
    ASSERT_TRUE(without.made);
    EXPECT_EQ(parsedAs<int32_t>(without), 12);
}

TEST(ValueTextParsing, BooleansByTheirTextsInAnyCase)
{
    TestModule module;
    EXPECT_EQ(parsedAs<int16_t>(parseOutcome(8, "TRUE")), 1);
    EXPECT_EQ(parsedAs<int16_t>(parseOutcome(8, "tRuE")), 1);
    EXPECT_EQ(parsedAs<int16_t>(parseOutcome(8, "false")), 0);
    const ParseOutcome invalid = parseOutcome(8, "maybe");
    EXPECT_FALSE(invalid.made);
    EXPECT_EQ(invalid.flag, 0);
    // Without a flag an unknown text is stored with all bits set.
    EXPECT_EQ(parsedAs<int16_t>(parseOutcome(8, "maybe", false)), -1);
}

TEST(ValueTextParsing, StringsAreCopiedAndCut)
{
    TestModule module;
    ParseBuffer whole(ParseValueTextCore(11, 0, CString(u"abcdef"), nullptr, 1));
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(whole.get())), u"abcdef");
    ParseBuffer cut(ParseValueTextCore(11, 3, CString(u"abcdef"), nullptr, 1));
    ASSERT_TRUE(cut);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(cut.get())), u"abc");
    EXPECT_EQ(ParseValueTextCore(12, 0, CString(u"memo"), nullptr, 1), nullptr);
    EXPECT_EQ(ParseValueTextCore(14, 0, CString(u"blob"), nullptr, 1), nullptr);
}

struct DateReadCase {
    int32_t type;
    const char* text;
    bool valid;
    uint32_t date;
    uint32_t time;
};

const DateReadCase DateReadCases[] = {
    {9, "Date (2001, 3, 15)", true, parseDay(2001, 3, 15), 0},
    {9, "cdate(2001,3,15)", true, parseDay(2001, 3, 15), 0},
    {9, "Date (0, 0, 0)", true, ParseNull, 0},
    // An impossible date is no date, not the null date.
    {9, "Date (2001, 2, 30)", false, 0, 0},
    {9, "Date (2001, 3, 15", false, 0, 0},
    {9, "Date (99, 3, 15)", false, 0, 0},
    // The US default order is month, day, year.
    {9, "3/15/2001", true, parseDay(2001, 3, 15), 0},
    {9, "  3/15/2001  ", true, parseDay(2001, 3, 15), 0},
    {10, "Time (10, 20, 30)", true, 0, 10 * 3600 + 20 * 60 + 30},
    {10, "10:20 PM", true, 0, 22 * 3600 + 20 * 60},
    {10, "12:05:00 am", true, 0, 5 * 60},
    {10, "12:05:00 PM", true, 0, 12 * 3600 + 5 * 60},
    {10, "23:59:59", true, 0, 23 * 3600 + 59 * 60 + 59},
    {10, "25:00", false, 0, 0},
    {10, "10", false, 0, 0},
    {10, "3/15/2001 10:20:30", true, 0, 10 * 3600 + 20 * 60 + 30},
    {15, "DateTime (2001, 3, 15, 10, 20, 30)", true, parseDay(2001, 3, 15), 10 * 3600 + 20 * 60 + 30},
    {15, "CDateTime (2001, 3, 15)", false, 0, 0},
    {15, "3/15/2001 10:20:30 AM", true, parseDay(2001, 3, 15), 10 * 3600 + 20 * 60 + 30},
    // A date-time without a time has the null time.
    {15, "3/15/2001", true, parseDay(2001, 3, 15), ParseNull},
};

TEST(ValueTextParsing, DatesTimesAndDateTimes)
{
    TestModule module;
    for (const DateReadCase& c : DateReadCases) {
        const ParseOutcome outcome = parseOutcome(c.type, c.text);
        EXPECT_EQ(outcome.flag, c.valid ? 1 : 0) << c.text;
        ASSERT_EQ(outcome.made, c.valid) << c.text;
        if (!c.valid)
            continue;
        if (c.type == 10) {
            EXPECT_EQ(parsedAs<uint32_t>(outcome), c.time) << c.text;
        } else {
            EXPECT_EQ(parsedAs<uint32_t>(outcome), c.date) << c.text;
        }
        if (c.type == 15) {
            uint32_t time = 0;
            std::memcpy(&time, static_cast<const uint8_t*>(outcome.value.get()) + 4, 4);
            EXPECT_EQ(time, c.time) << c.text;
        }
    }
}

TEST(ValueTextParsing, TheSystemReadsWhatTheDefaultFormsDoNot)
{
    TestModule module;
    // A two-digit year is out of the default forms' range.
    const ParseOutcome twoDigits = parseOutcome(9, "01/02/03");
    ASSERT_TRUE(twoDigits.made);
    EXPECT_EQ(parsedAs<uint32_t>(twoDigits), parseDay(2003, 1, 2));
    const ParseOutcome named = parseOutcome(9, "March 15, 2001");
    ASSERT_TRUE(named.made);
    EXPECT_EQ(parsedAs<uint32_t>(named), parseDay(2001, 3, 15));
    // The system's years run from 100 to 9999.
    EXPECT_FALSE(parseOutcome(9, "2/1/004").made);
    // A time alone would stand on the system's zero date.
    EXPECT_FALSE(parseOutcome(9, "10:20 PM").made);
    EXPECT_FALSE(parseOutcome(9, "no digits").made);
}

TEST(ValueTextParsing, NormalizedNumberTexts)
{
    TestModule module;
    CString out;
    int32_t error = 5;
    NormalizeNumberText(CString(u" $1,234.5 "), out, true, &error, false);
    EXPECT_EQ(out.ToUtf8(), "1234.5");
    EXPECT_EQ(error, -1);
    NormalizeNumberText(CString(u"(12)"), out, false, &error, false);
    EXPECT_EQ(out.ToUtf8(), "-12");
    NormalizeNumberText(CString(u"12x4"), out, false, &error, false);
    EXPECT_EQ(error, 2);
    EXPECT_EQ(out.ToUtf8(), "12x4");
    NormalizeNumberText(CString(), out, false, &error, false);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(error, -1);
}

TEST(ValueTextParsing, BooleanTextsOfTheDefaultFormat)
{
    TestModule module;
    CString yes;
    CString no;
    GetBooleanTexts(yes, no);
    EXPECT_EQ(yes.ToUtf8(), "True");
    EXPECT_EQ(no.ToUtf8(), "False");
}

std::string literalText(int32_t type, const void* data, int32_t form, bool* ok = nullptr)
{
    CString text;
    const bool made = FormatValueAsFormulaText(type, data, form, text);
    if (ok)
        *ok = made;
    return text.ToUtf8();
}

TEST(ValueTextParsing, FormulaLiterals)
{
    const EnglishDefaultFormats english;
    TestModule module;
    const uint32_t date = parseDay(2001, 3, 15);
    EXPECT_EQ(literalText(9, &date, 0), "Date (2001, 03, 15)");
    EXPECT_EQ(literalText(9, &date, 1), "CDate (2001, 03, 15)");
    EXPECT_EQ(literalText(9, &ParseNull, 0), "Date (0, 0, 0)");
    const uint32_t time = 9 * 3600 + 5 * 60 + 7;
    EXPECT_EQ(literalText(10, &time, 0), "Time (9, 05, 07)");
    EXPECT_EQ(literalText(10, &time, 2), "CTime (9, 05, 07)");
    const uint32_t moment[2] = {date, time};
    EXPECT_EQ(literalText(15, moment, 0), "DateTime (2001, 03, 15, 09, 05, 07)");
    EXPECT_EQ(literalText(15, moment, 1), "CDateTime (2001, 03, 15, 09, 05, 07)");
    const uint32_t nullMoment[2] = {ParseNull, ParseNull};
    EXPECT_EQ(literalText(15, nullMoment, 0), "DateTime (0, 0, 0, 0, 0, 0)");
    const double currency = -500;
    EXPECT_EQ(literalText(7, &currency, 2), "CCur (-5.00)");
    const double number = 123.4567;
    EXPECT_EQ(literalText(6, &number, 0), "1.234567");
    const double large = 123456789;
    EXPECT_EQ(literalText(6, &large, 0), "1234567.89");
    const int32_t whole = -1234;
    EXPECT_EQ(literalText(4, &whole, 0), "-1234") << "an integer shows no decimals";
    const int16_t yes = 1;
    EXPECT_EQ(literalText(8, &yes, 0), "True");
    // A string is a literal: quoted, its quotes doubled; the raw text apart.
    const char16_t said[] = u"say \"hi\"";
    EXPECT_EQ(literalText(11, said, 0), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(StringValueRawText(said).ToUtf8(), "say \"hi\"");
    bool ok = false;
    EXPECT_EQ(literalText(14, said, 0, &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(literalText(6, nullptr, 0, &ok), "");
    EXPECT_TRUE(ok);
}

TEST(ValueTextParsing, WhatIsWrittenAsALiteralReadsBack)
{
    TestModule module;
    const uint32_t dates[] = {parseDay(1999, 12, 31), parseDay(2001, 3, 15), parseDay(100, 1, 1), parseDay(9999, 12, 31), ParseNull};
    for (uint32_t date : dates) {
        CString text;
        ASSERT_TRUE(FormatValueAsFormulaText(9, &date, 0, text));
        const ParseOutcome back = parseOutcome(9, text.ToUtf8().c_str());
        ASSERT_TRUE(back.made) << text.ToUtf8();
        EXPECT_EQ(parsedAs<uint32_t>(back), date) << text.ToUtf8();
    }
}

} // namespace
