// CDate, CTime, CDateTime, the Is... tests, DateSerial and TimeSerial as
// built-in calls: numbers as days from 30 December 1899, texts through our
// date parser, and the range errors of year, month, day and time fields.
#include "formula/functions/datetime/DateTimeBuiltIns.h"

#include "tests/formula/functions/datetime/DateTimeCallFixture.h"

namespace {

using namespace datetimetest;
using namespace DateTimeBuiltIns;

// Runs the conversion and serial built-ins through the shared call fixture and checks their
// results or raised codes. A case queues its arguments with the chaining adders, then succeed or
// fail makes one call over the whole queue and empties it, so arguments must be added afresh
// before the next call. Results stay with the fixture until TearDown, which lets a test hold a
// reference to one across later calls. A missing date or time is the word NoValue, not zero,
// because zero seconds means midnight.
class DateConversionFunctionsTest : public DateTimeCallTest {};

TEST_F(DateConversionFunctionsTest, NumbersAreDaysFromTheLastDaysOf1899)
{
    number(36526);
    EXPECT_EQ(succeed(CDate, FLEvalKind::Date).date, dateWordOf(2000, 1, 1));
    // 700000 days are some 1916 years, which leads back past year 1, so the year error is raised.
    number(-700000);
    fail(CDate, 29315);
    number(0.75);
    EXPECT_EQ(succeed(CTime, FLEvalKind::Time).time, 18u * 3600);
    // The day rounds down and the rest counts forward: -0.25 is day -1 plus 0.75 of a day, hence
    // 29 December at 18:00.
    number(-0.25);
    const FLEvalValue& borrowed = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(borrowed.date, dateWordOf(1899, 12, 29));
    EXPECT_EQ(borrowed.time, 18u * 3600);
    number(1.5);
    const FLEvalValue& noon = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(noon.date, dateWordOf(1899, 12, 31));
    EXPECT_EQ(noon.time, 12u * 3600);
    // About 8200 years after 1899 is beyond 9999, the last year accepted.
    number(3000000);
    fail(CDateTime, 29315);
    // CTime has no year check.
    number(3000000.5);
    EXPECT_EQ(succeed(CTime, FLEvalKind::Time).time, 12u * 3600);
}

TEST_F(DateConversionFunctionsTest, DateTimesAndDatesGiveTheirParts)
{
    dateTime(dateWordOf(2004, 2, 29), 3600);
    EXPECT_EQ(succeed(CDate, FLEvalKind::Date).date, dateWordOf(2004, 2, 29));
    dateTime(dateWordOf(2004, 2, 29), 3600);
    EXPECT_EQ(succeed(CTime, FLEvalKind::Time).time, 3600u);
    date(dateWordOf(2004, 2, 29));
    const FLEvalValue& midnight = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(midnight.date, dateWordOf(2004, 2, 29));
    EXPECT_EQ(midnight.time, 0u);
    // Midnight is filled in for a real date only; a missing date leaves the time missing too.
    date(NoValue);
    const FLEvalValue& none = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(none.date, NoValue);
    EXPECT_EQ(none.time, NoValue);
    // With two arguments the date comes from the first and the time from the second, so 7200
    // replaces the 3600 held in the DateTime.
    dateTime(dateWordOf(2004, 2, 29), 3600).time(7200);
    const FLEvalValue& joined = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(joined.date, dateWordOf(2004, 2, 29));
    EXPECT_EQ(joined.time, 7200u);
    boolean(true);
    fail(CDate, 29331);
}

TEST_F(DateConversionFunctionsTest, TextsAreReadInTheUsersLocale)
{
    text(u"2/1/2004");
    EXPECT_EQ(succeed(CDate, FLEvalKind::Date).date, dateWordOf(2004, 2, 1));
    // A text without a date part is no date, unless it names 1899.
    text(u"10:30");
    EXPECT_EQ(succeed(CDate, FLEvalKind::Date).date, NoValue);
    text(u"12/30/1899");
    EXPECT_EQ(succeed(CDate, FLEvalKind::Date).date, dateWordOf(1899, 12, 30));
    text(u"10:30 PM");
    EXPECT_EQ(succeed(CTime, FLEvalKind::Time).time, 22u * 3600 + 30 * 60);
    text(u"March 5, 2004 6:07:08 am");
    const FLEvalValue& both = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(both.date, dateWordOf(2004, 3, 5));
    EXPECT_EQ(both.time, 6u * 3600 + 7 * 60 + 8);
    // The absent date stays NoValue and does not keep the time from being returned.
    text(u"10:30");
    const FLEvalValue& timeOnly = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(timeOnly.date, NoValue);
    EXPECT_EQ(timeOnly.time, 10u * 3600 + 30 * 60);
    // Each conversion raises its own code for a text the parser refuses: 29338 from CDate, 29339
    // from CTime, 29340 from CDateTime.
    text(u"no date");
    fail(CDate, 29338);
    text(u"25:00");
    fail(CTime, 29339);
    text(u"");
    fail(CDateTime, 29340);
}

TEST_F(DateConversionFunctionsTest, ADayFirstLocaleReadsDayFirst)
{
    // Replaces the fixture's US setting for this test, so the locale has to be looked up when the
    // function is called.
    ScopedEnvironment british("LC_ALL", "en_GB.UTF-8");
    text(u"30/12/1899");
    EXPECT_EQ(succeed(CDate, FLEvalKind::Date).date, dateWordOf(1899, 12, 30));
    // The same text gives 1 February in the US test above; here the first number is the day.
    text(u"2/1/2004");
    EXPECT_EQ(succeed(CDate, FLEvalKind::Date).date, dateWordOf(2004, 1, 2));
}

TEST_F(DateConversionFunctionsTest, FieldsAreCheckedOneByOne)
{
    struct Case {
        FLBuiltInFunction function;
        std::vector<double> fields;
        uint32_t error;
    };
    // The order of checks shows where two fields are out of range: month 13 with hour 24 reports
    // the hour (29334), and month 13 alone reports the month (29316). A fraction raises 29315 in
    // CDate and CDateTime, even in the minute, but 29313 in CTime. Year 0 with one second set is a
    // year error, because only zeros throughout mean no date.
    const Case cases[] = {
        {CDate, {2000, 2, 30}, 29317},   {CDate, {2000, 13, 1}, 29316},   {CDate, {10000, 1, 1}, 29315},
        {CDate, {0, 1, 1}, 29315},       {CDate, {2000.5, 1, 1}, 29315},  {CDateTime, {2000, 2, 30}, 29317},
        {CTime, {1.5, 0, 0}, 29313},     {CTime, {24, 0, 0}, 29334},      {CTime, {0, 60, 0}, 29335},
        {CTime, {0, 0, 60}, 29336},      {CDateTime, {2000, 1, 1, 24, 0, 0}, 29334},
        {CDateTime, {2000, 13, 1, 24, 0, 0}, 29334},
        {CDateTime, {2000, 13, 1, 0, 0, 0}, 29316},
        {CDateTime, {0, 0, 0, 0, 0, 1}, 29315},
        {CDateTime, {2000, 1, 1, 0, 0.5, 0}, 29315},
    };
    for (const Case& c : cases) {
        // One argument per field, so the length of the list selects the three-field or the
        // six-field form.
        for (double field : c.fields)
            number(field);
        fail(c.function, c.error);
    }
}

TEST_F(DateConversionFunctionsTest, ZeroFieldsAreNoDate)
{
    // Three zeros are accepted as a missing date, although year 0 beside a real month and day
    // raises 29315.
    number(0).number(0).number(0);
    EXPECT_EQ(succeed(CDate, FLEvalKind::Date).date, NoValue);
    number(0).number(0).number(0);
    const FLEvalValue& none = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(none.date, NoValue);
    EXPECT_EQ(none.time, NoValue);
    for (int i = 0; i < 6; ++i)
        number(0);
    EXPECT_EQ(succeed(CDateTime, FLEvalKind::DateTime).time, NoValue);
    number(2000).number(2).number(29).number(23).number(59).number(58);
    const FLEvalValue& full = succeed(CDateTime, FLEvalKind::DateTime);
    EXPECT_EQ(full.date, dateWordOf(2000, 2, 29));
    EXPECT_EQ(full.time, 86398u);
    number(23).number(59).number(59);
    EXPECT_EQ(succeed(CTime, FLEvalKind::Time).time, 86399u);
}

TEST_F(DateConversionFunctionsTest, TheIsTestsAnswerWithoutErrors)
{
    struct Case {
        FLBuiltInFunction function;
        double days;
        bool expected;
    };
    // A day number outside the years 1 to 9999 answers False where the conversion would raise
    // 29315. IsTime has no such limit, so it accepts 3000000.
    const Case numbers[] = {
        {IsTime, 12345, true},     {IsDate, 12345, true},      {IsDate, 3000000, false},
        {IsDateTime, -700000, false}, {IsTime, 3000000, true}, {IsDateTime, 0, true},
    };
    for (const Case& c : numbers) {
        number(c.days);
        EXPECT_EQ(succeed(c.function, FLEvalKind::Boolean).boolean, c.expected ? 1 : 0) << c.days;
    }
    struct TextCase {
        FLBuiltInFunction function;
        const char16_t* text;
        bool expected;
    };
    const TextCase texts[] = {
        {IsDate, u"1/2/2004", true},  {IsDate, u"2/30/2004", false}, {IsTime, u"10:61", false},
        {IsTime, u"9 am", true},      {IsDateTime, u"x", false},     {IsDateTime, u"Jan 2004 5:00", true},
    };
    for (const TextCase& c : texts) {
        text(c.text);
        EXPECT_EQ(succeed(c.function, FLEvalKind::Boolean).boolean, c.expected ? 1 : 0);
    }
    // A Time value counts as convertible to a date, although it holds no day.
    time(5);
    EXPECT_EQ(succeed(IsDate, FLEvalKind::Boolean).boolean, 1);
    // A wrong argument type still raises an error; False is kept for values of a usable type.
    boolean(false);
    fail(IsDateTime, 29331);
}

TEST_F(DateConversionFunctionsTest, SerialsRollMonthsDaysAndTimesOver)
{
    struct DateCase {
        double year, month, dayOfMonth;
        uint32_t expected;
    };
    // Fields are cut to whole numbers, then carried. Month 14 of 2000 is February 2001, month -1
    // is November 1999 because month 0 is December, and day 0 of March is the last of February.
    // Day -364 of January 2001 lies 364 days before 31 December 2000, which is 2 January 2000.
    const DateCase dates[] = {
        {2000, 14, 1, dateWordOf(2001, 2, 1)},  {2000, 3, 0, dateWordOf(2000, 2, 29)},  {2000, 1, 1, dateWordOf(2000, 1, 1)},
        {2000, -1, 1, dateWordOf(1999, 11, 1)}, {2000.9, 1.9, 1.9, dateWordOf(2000, 1, 1)}, {2001, 1, -364, dateWordOf(2000, 1, 2)},
    };
    for (const DateCase& c : dates) {
        number(c.year).number(c.month).number(c.dayOfMonth);
        EXPECT_EQ(succeed(DateSerial, FLEvalKind::Date).date, c.expected) << c.year << " " << c.month;
    }
    struct TimeCase {
        double hours, minutes, seconds;
        uint32_t expected;
    };
    // The total is taken modulo 86400 and made non-negative: 25 hours leave 3600 and -86401
    // seconds leave 86399. The last two rows are whole days plus one second and minus one hour,
    // with counts far beyond 32 bits.
    const TimeCase times[] = {
        {25, 0, 0, 3600}, {0, -1, 0, 23 * 3600 + 59 * 60}, {1, 2, 3, 3723}, {0, 0, -86401, 86399},
        {0, 0, 8640000000001, 1}, {-2400000000001, 0, 0, 23 * 3600},
    };
    for (const TimeCase& c : times) {
        number(c.hours).number(c.minutes).number(c.seconds);
        EXPECT_EQ(succeed(TimeSerial, FLEvalKind::Time).time, c.expected) << c.hours << " " << c.minutes;
    }
    // The year itself does not roll over, so 0 is refused at once.
    number(0).number(1).number(1);
    fail(DateSerial, 29315);
    // The error names the field whose carry leaves the range: month 13 would reach the year 10000,
    // and in the next call day 32 of December would.
    number(9999).number(13).number(1);
    failArgument(DateSerial, 2, u"Argument #2 of 'DateSerial' is out of range.");
    number(9999).number(12).number(32);
    failArgument(DateSerial, 3, u"Argument #3 of 'DateSerial' is out of range.");
}

} // namespace
