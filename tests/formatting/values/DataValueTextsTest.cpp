// The data engine's value texts as the formatting layer installs them: the
// display text of each value type by the default formats of a US English
// user, the reading of value texts and date-time literals, dates and times
// turned into the first member of their period, and group-name texts.
#include "formatting/values/PFDataValueTexts.h"
#include "formatting/values/PFValueFormatter.h"

#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "formula/expert/FormulaExpertValueTexts.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using TextsTestBytes = std::vector<uint8_t>;

// Copies a value's bytes in the machine's own order, the form in which the value functions take
// and return data. The type sets the length, so callers name it when a literal would have another:
// textsTestOf<int8_t>(-56) gives one byte, not four.
template <typename T> TextsTestBytes textsTestOf(T value)
{
    TextsTestBytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// A date-time is two 32-bit numbers, the date in the first four bytes and the time in the next
// four.
TextsTestBytes textsTestMoment(int32_t date, int32_t time)
{
    TextsTestBytes bytes = textsTestOf(date);
    const TextsTestBytes second = textsTestOf(time);
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

// UTF-16 with a terminating zero unit. An empty text therefore still gives two bytes, which keeps
// it apart from the empty vector that stands for no value.
TextsTestBytes textsTestText(const std::u16string& text)
{
    TextsTestBytes bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

// Lets a unique_ptr release the buffers made by ParseValueText() through FreeValueBuffer(), the
// counterpart for such buffers, instead of delete.
struct TextsTestFree {
    void operator()(void* buffer) const { FreeValueBuffer(buffer); }
};

// Sets up the formula language and the formatting layer's value formatter for each test and
// removes them afterwards. The tests then call the data engine's free functions, which reach the
// formatting layer through the installed services.
class DataValueTextsTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Runs the test without formula services and keeps the previous ones, so that TearDown()
        // can put them back.
        m_previous = SetFormulaServices(nullptr);
        installFormulaLanguage();
        InstallFormattingValueFormatter();
    }
    // The hooks set here are global, so they are cleared one by one; a later test would otherwise
    // find this fixture's services still installed.
    void TearDown() override
    {
        (void)SetDSValueTextServices(nullptr);
        (void)SetFormulaExpertValueTexts(nullptr);
        SetFLValueFormatter(nullptr);
        SetFormulaServices(m_previous);
        ReportTest::TearDown();
    }

    FormulaServices* m_previous = nullptr;
    // As a member it is built before SetUp() and destroyed after TearDown(), so the English
    // defaults hold for the whole test.
    const EnglishDefaultFormats m_english;
};

// No test installs the text services itself; they come with InstallFormattingValueFormatter(). The
// cast gives null both when nothing is installed and when the services are of another class, so
// one check covers both.
TEST_F(DataValueTextsTest, InstallingTheFormatterInstallsTheTexts)
{
    EXPECT_NE(dynamic_cast<PFDataValueTexts*>(GetDSValueTextServices()), nullptr);
}

// Checks one value of each kind by its exact text. Numbers and currency are scaled by a hundred,
// so 123450 is shown as 1,234.50. A one-digit hour is padded with a space, which gives the
// date-time two spaces in the middle.
TEST_F(DataValueTextsTest, EachTypeIsShownByTheDefaultFormatOfItsType)
{
    const int32_t day = DateToDayNumber(2005, 1, 31);
    const int32_t afternoon = TimeToSeconds(13, 5, 9);
    const struct {
        const char* what;
        int32_t type;
        // The bytes must have the layout of the type: a double for number and currency, 16 bits
        // for a Boolean, 32 bits for a date or a time, and terminated UTF-16 for strings and
        // memos.
        TextsTestBytes value;
        const char* shown;
    } rows[] = {
        // Integers are whole numbers, shown by their default without decimals.
        {"signed 8-bit", DSValueType::Int8, textsTestOf<int8_t>(-56), "-56"},
        {"unsigned 32-bit", DSValueType::UInt32, textsTestOf<uint32_t>(4000000000u), "4,000,000,000"},
        {"signed 16-bit", DSValueType::Int16, textsTestOf<int16_t>(12345), "12,345"},
        // Numbers and currency hold hundredths.
        {"number", DSValueType::Number, textsTestOf<double>(123450), "1,234.50"},
        {"currency", DSValueType::Currency, textsTestOf<double>(-123450), "-$1,234.50"},
        {"true", DSValueType::Boolean, textsTestOf<int16_t>(1), "True"},
        {"false", DSValueType::Boolean, textsTestOf<int16_t>(0), "False"},
        // Dates in the forced form of the short date: long year, numbers.
        {"date", DSValueType::Date, textsTestOf<int32_t>(day), "1/31/2005"},
        {"time", DSValueType::Time, textsTestOf<int32_t>(afternoon), " 1:05:09 PM"},
        {"date-time", DSValueType::DateTime, textsTestMoment(day, afternoon), "1/31/2005  1:05:09 PM"},
        {"string", DSValueType::String, textsTestText(u"as it is"), "as it is"},
        {"memo", DSValueType::TransientMemo, textsTestText(u"a memo"), "a memo"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Text and flag both start with wrong values, so a call that leaves either untouched
        // fails.
        CString text = u"stale";
        bool made = false;
        ASSERT_EQ(FormatValueText(row.type, row.value.data(), text, made), Status::Ok);
        EXPECT_TRUE(made);
        EXPECT_EQ(text.ToUtf8(), row.shown);
    }
}

// Having no text is not an error: the status is Ok, the flag is false and the text is emptied.
TEST_F(DataValueTextsTest, NullValuesAndTypesWithoutTextMakeNone)
{
    // Real memory for the rows whose type has no text, so that the type and not a null pointer is
    // the reason that none is made.
    const int32_t bytes[2] = {1, 2};
    const struct {
        const char* what;
        int32_t type;
        const void* value;
    } rows[] = {
        {"a null number", DSValueType::Number, nullptr},
        {"a null string", DSValueType::String, nullptr},
        {"a BLOB", DSValueType::Blob, bytes},
        {"a picture", DSValueType::Bitmap, bytes},
        {"a type past the last", 40, bytes},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CString text = u"stale";
        // Starts as true, the opposite of what is expected, to show that the call clears it.
        bool made = true;
        ASSERT_EQ(FormatValueText(row.type, row.value, text, made), Status::Ok);
        EXPECT_FALSE(made);
        EXPECT_TRUE(text.IsEmpty());
    }
}

// Text that does not fit its type gives Ok and a null buffer, not an error status.
TEST_F(DataValueTextsTest, ValueTextsAreReadAsValuesOfTheirType)
{
    const int32_t day = DateToDayNumber(1999, 3, 1);
    // The rows test both sides of the integer limits: 127 fits a signed 8-bit value, 128 does not.
    // Thousands commas, outer spaces and brackets for negative numbers are accepted, while a
    // fraction or trailing words are not. The lowest 32-bit value is written as -2147483647 - 1
    // because 2147483648 does not fit an int before the minus is applied.
    const struct {
        const char* text;
        int32_t type;
        TextsTestBytes value; // empty: no value
    } rows[] = {
        {"127", DSValueType::Int8, textsTestOf<int8_t>(127)},
        {"-128", DSValueType::Int8, textsTestOf<int8_t>(-128)},
        {"128", DSValueType::Int8, {}},
        {"-1", DSValueType::UInt8, {}},
        {" +42 ", DSValueType::Int16, textsTestOf<int16_t>(42)},
        {"65535", DSValueType::UInt16, textsTestOf<uint16_t>(65535)},
        {"-2147483648", DSValueType::Int32, textsTestOf<int32_t>(-2147483647 - 1)},
        {"4294967295", DSValueType::UInt32, textsTestOf<uint32_t>(4294967295u)},
        {"4294967296", DSValueType::UInt32, {}},
        {"12 apples", DSValueType::Int32, {}},
        {"1,234", DSValueType::Int32, textsTestOf<int32_t>(1234)},
        {"(12)", DSValueType::Int32, textsTestOf<int32_t>(-12)},
        {"12.5", DSValueType::Int32, {}},
        {"", DSValueType::Int32, {}},
        {"+", DSValueType::Int32, {}},
        {"1,234.50", DSValueType::Number, textsTestOf<double>(123450)},
        {"$12", DSValueType::Currency, textsTestOf<double>(1200)},
        {"12 apples", DSValueType::Number, {}},
        {"True", DSValueType::Boolean, textsTestOf<int16_t>(1)},
        {"False", DSValueType::Boolean, textsTestOf<int16_t>(0)},
        {"perhaps", DSValueType::Boolean, {}},
        {"3/1/1999", DSValueType::Date, textsTestOf<int32_t>(day)},
        {"Date (1999, 2, 30)", DSValueType::Date, {}},
        {"Date (1999, 3, 1)", DSValueType::Date, textsTestOf<int32_t>(day)},
        {"sometime", DSValueType::Date, {}},
        {"13:05", DSValueType::Time, textsTestOf<int32_t>(TimeToSeconds(13, 5, 0))},
        // A date-time without its time has the null time.
        {"3/1/1999", DSValueType::DateTime, textsTestMoment(day, -1)},
        {"3/1/1999 1:05:09 PM", DSValueType::DateTime, textsTestMoment(day, TimeToSeconds(13, 5, 9))},
        {"DateTime (1999, 3, 1, 13, 5, 9)", DSValueType::DateTime, textsTestMoment(day, TimeToSeconds(13, 5, 9))},
        {"as typed ", DSValueType::String, textsTestText(u"as typed ")},
        {"", DSValueType::PersistentMemo, textsTestText(u"")},
        {"bytes", DSValueType::Blob, {}},
        {"bytes", DSValueType::Chart, {}},
    };
    // Only its address is used, as a start value that is not null. A null result then proves that
    // the call wrote the pointer.
    int stale = 0;
    for (const auto& row : rows) {
        // Some texts occur under several types, so the trace names the type too.
        SCOPED_TRACE(std::string(row.text) + " as type " + std::to_string(row.type));
        void* read = &stale;
        ASSERT_EQ(ParseValueText(row.type, CString::FromUtf8(row.text), read), Status::Ok);
        // Takes over the buffer at once, so it is released on every way out of the loop body,
        // including the continue and a failed fatal check. It must only ever hold a buffer from
        // the call or null.
        std::unique_ptr<void, TextsTestFree> held(read);
        if (row.value.empty()) {
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        // For texts the expected bytes include the terminator, so a result with extra characters
        // at the end fails too.
        EXPECT_EQ(std::memcmp(read, row.value.data(), row.value.size()), 0);
    }
}

// A literal is a function name with its arguments in brackets. Case, outer spaces, leading zeros
// and a C before the name make no difference. A bare date, a month 13, an open bracket or too few
// arguments make it an ordinary text.
TEST_F(DataValueTextsTest, OnlyTheLiteralFormsAreDateTimeLiterals)
{
    const int32_t day = DateToDayNumber(2000, 1, 2);
    const int32_t time = TimeToSeconds(13, 5, 9);
    // A part that the literal does not have is -1: a date literal has no time and a time literal
    // no date. Without a literal the type is -1 as well.
    const struct {
        const char* text;
        bool parsed;
        int32_t type;
        int32_t date;
        int32_t time;
    } rows[] = {
        {"Date (2000, 1, 2)", true, DSValueType::Date, day, -1},
        {"CDate (2000, 01, 02)", true, DSValueType::Date, day, -1},
        {"Time (13, 5, 9)", true, DSValueType::Time, -1, time},
        {"CTime (13, 05, 09)", true, DSValueType::Time, -1, time},
        {"DateTime (2000, 1, 2, 13, 5, 9)", true, DSValueType::DateTime, day, time},
        {"  cdatetime(2000,1,2,13,5,9)  ", true, DSValueType::DateTime, day, time},
        {"2000/01/02", false, -1, -1, -1},
        {"13:05:09", false, -1, -1, -1},
        {"Dates (2000, 1, 2)", false, -1, -1, -1},
        {"Date (2000, 13, 1)", false, -1, -1, -1},
        {"Date (2000, 1, 2", false, -1, -1, -1},
        {"DateTime (2000, 1, 2)", false, -1, -1, -1},
        {"Cat", false, -1, -1, -1},
        {"", false, -1, -1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Starts as the opposite of the expected answer, so it has to be written in every row.
        bool parsed = !row.parsed;
        int32_t type = 0;
        int32_t date = 0;
        int32_t seconds = 0;
        // Text that is not a literal is still a success; only the flag tells the difference.
        ASSERT_EQ(ParseDateTimeLiteral(CString::FromUtf8(row.text), parsed, type, date, seconds), Status::Ok);
        EXPECT_EQ(parsed, row.parsed);
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(date, row.date);
        EXPECT_EQ(seconds, row.time);
    }
}

// Grouping moves a moment back to the start of its period: Wednesday 16 June goes to Sunday the
// 13th by week, to 1 April by quarter, and 13:05:09 goes to noon by AM/PM.
TEST_F(DataValueTextsTest, GroupedDatesAndTimesStandForTheFirstMemberOfTheirPeriod)
{
    // Wednesday 16 June 2004, 13:05:09.
    const int32_t day = DateToDayNumber(2004, 6, 16);
    const int32_t time = TimeToSeconds(13, 5, 9);
    // A plain date keeps the time it was given and a plain time keeps its date, but a date-time
    // grouped by month also has its time set to midnight. Other types pass through unchanged.
    const struct {
        const char* what;
        int32_t type;
        // The meaning depends on the type: 2 is the hour for a time, while a date-time has its
        // time conditions from 8 on, so there the hour is 10. For a plain date 8 is no condition.
        int32_t condition;
        int32_t date;
        int32_t time;
    } rows[] = {
        {"date by day", DSValueType::Date, 0, day, time},
        {"date by week", DSValueType::Date, 1, DateToDayNumber(2004, 6, 13), time},
        {"date by half month", DSValueType::Date, 3, DateToDayNumber(2004, 6, 16), time},
        {"date by month", DSValueType::Date, 4, DateToDayNumber(2004, 6, 1), time},
        {"date by quarter", DSValueType::Date, 5, DateToDayNumber(2004, 4, 1), time},
        {"date by half year", DSValueType::Date, 6, DateToDayNumber(2004, 1, 1), time},
        {"date by year", DSValueType::Date, 7, DateToDayNumber(2004, 1, 1), time},
        {"date by no condition", DSValueType::Date, 8, day, time},
        {"time by second", DSValueType::Time, 0, day, time},
        {"time by minute", DSValueType::Time, 1, day, TimeToSeconds(13, 5, 0)},
        {"time by hour", DSValueType::Time, 2, day, TimeToSeconds(13, 0, 0)},
        {"time by AM/PM", DSValueType::Time, 3, day, TimeToSeconds(12, 0, 0)},
        {"date-time by month", DSValueType::DateTime, 4, DateToDayNumber(2004, 6, 1), 0},
        {"date-time by second", DSValueType::DateTime, 8, day, time},
        {"date-time by hour", DSValueType::DateTime, 10, day, TimeToSeconds(13, 0, 0)},
        {"date-time by no condition", DSValueType::DateTime, -1, day, time},
        {"a number", DSValueType::Number, 4, day, time},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Fresh copies for each row, because GroupDateValue() changes both numbers in place.
        int32_t date = day;
        int32_t seconds = time;
        ASSERT_EQ(GroupDateValue(row.type, row.condition, date, seconds), Status::Ok);
        EXPECT_EQ(date, row.date);
        EXPECT_EQ(seconds, row.time);
    }
    // The second half of a month starts on the 16th.
    int32_t date = DateToDayNumber(2004, 6, 30);
    int32_t seconds = 0;
    // The 30th goes back to the 16th. The row above starts on the 16th already and could not show
    // a move.
    ASSERT_EQ(GroupDateValue(DSValueType::Date, 3, date, seconds), Status::Ok);
    EXPECT_EQ(date, DateToDayNumber(2004, 6, 16));
}

// A group name is made in two steps, first grouping the value and then showing it by the format of
// its type. A date-time by quarter therefore reads 12:00:00 AM, and a number, which has no
// periods, is only formatted.
TEST_F(DataValueTextsTest, GroupNamesAreTheGroupedValuesShownByTheirFormat)
{
    reporttest::TestReport report;
    const int32_t day = DateToDayNumber(2004, 6, 16);
    const int32_t time = TimeToSeconds(13, 5, 9);
    // Date first, then time, the layout of a date-time value.
    const int32_t moment[2] = {day, time};
    const double amount = 123450;
    const struct {
        const char* what;
        int32_t type;
        const void* value;
        int32_t condition;
        const char* shown;
    } rows[] = {
        {"a date by month", DSValueType::Date, &day, 4, "6/1/2004"},
        {"a time by hour", DSValueType::Time, &time, 2, " 1:00:00 PM"},
        {"a date-time by quarter", DSValueType::DateTime, moment, 5, "4/1/2004  12:00:00 AM"},
        {"a number, whatever the condition", DSValueType::Number, &amount, 4, "1,234.50"},
        {"a null date", DSValueType::Date, nullptr, 4, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The value is passed as a bare pointer, so the field supplies its type. Each row has a
        // field of its own, named after the row.
        RDFieldDefinition* field = report.addDatabaseField(u"t", CString::FromUtf8(row.what), row.type);
        DSFieldDataValue value(field, row.value);
        CString text = u"stale";
        ASSERT_EQ(FormatGroupValueText(value, row.condition, nullptr, text), Status::Ok);
        EXPECT_EQ(text.ToUtf8(), row.shown);
    }
    // A value without a field has no name.
    DSFieldDataValue fieldless(nullptr, &day);
    CString text = u"stale";
    // Without a field the call succeeds and replaces the stale text with an empty one, although
    // the value itself is not null.
    ASSERT_EQ(FormatGroupValueText(fieldless, 4, nullptr, text), Status::Ok);
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
