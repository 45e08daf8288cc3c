// Year to Second, Weekday with its first day of week, and the locale's month
// and day names as MonthName and WeekdayName give them.
#include "formula/functions/datetime/DateTimeBuiltIns.h"

#include "tests/formula/functions/datetime/DateTimeCallFixture.h"

namespace {

using namespace datetimetest;
using namespace DateTimeBuiltIns;

// Calls the functions that take one part out of a date or time and those that name months and
// weekdays. Number results are read through wholeResult, which undoes the scaling by 100 that
// amounts carry. Each call uses up the queued arguments, so the same date is queued again for the
// next part. The locale is switched inside nested blocks, after which the fixture's US English
// applies again.
class DatePartFunctionsTest : public DateTimeCallTest {};

TEST_F(DatePartFunctionsTest, PartsOfDatesAndTimes)
{
    dateTime(dateWordOf(2004, 2, 29), 86399);
    EXPECT_EQ(wholeResult(Year), 2004);
    dateTime(dateWordOf(2004, 2, 29), 86399);
    EXPECT_EQ(wholeResult(Month), 2);
    date(dateWordOf(2004, 2, 29));
    EXPECT_EQ(wholeResult(Day), 29);
    time(86399);
    EXPECT_EQ(wholeResult(Hour), 23);
    dateTime(dateWordOf(2004, 2, 29), 86399);
    EXPECT_EQ(wholeResult(Minute), 59);
    time(3601);
    EXPECT_EQ(wholeResult(Second), 1);
    // A missing date or time has the part 0 and raises no error, while a plain number is refused
    // for its type.
    date(NoValue);
    EXPECT_EQ(wholeResult(Year), 0);
    time(NoValue);
    EXPECT_EQ(wholeResult(Hour), 0);
    number(3);
    fail(Year, 29331);
}

TEST_F(DatePartFunctionsTest, WeekdaysCountFromTheFirstDayOfTheWeek)
{
    const uint32_t sunday = dateWordOf(2005, 1, 2);
    date(sunday);
    EXPECT_EQ(wholeResult(Weekday), 1);
    date(sunday).number(2);
    EXPECT_EQ(wholeResult(Weekday), 7);
    // Three days after Sunday is Wednesday; counted from Saturday as 1, that is day 5.
    date(sunday + 3).number(7);
    EXPECT_EQ(wholeResult(Weekday), 5);
    // lmUseSystem takes the locale's first day: Sunday in the US, Monday in Germany.
    date(sunday).number(0);
    EXPECT_EQ(wholeResult(Weekday), 1);
    {
        ScopedEnvironment german("LC_ALL", "de_DE.UTF-8");
        date(sunday).number(0);
        EXPECT_EQ(wholeResult(Weekday), 7);
    }
    date(NoValue).number(2);
    EXPECT_EQ(wholeResult(Weekday), 0);
    // The first day must be a whole number from 0 to 7: 8 is too large, and 1.5 is refused, not
    // cut to 1.
    date(sunday).number(8);
    failArgument(Weekday, 2, u"Argument #2 of 'Weekday/DayOfWeek' is out of range.");
    date(sunday).number(1.5);
    failArgument(Weekday, 2, u"Argument #2 of 'Weekday/DayOfWeek' is out of range.");
}

TEST_F(DatePartFunctionsTest, MonthNamesComeFromTheLocale)
{
    number(1);
    EXPECT_EQ(succeed(MonthName, FLEvalKind::String).text, CString(u"January"));
    // True as the second argument asks for the short name.
    number(9).boolean(true);
    EXPECT_EQ(succeed(MonthName, FLEvalKind::String).text, CString(u"Sep"));
    {
        ScopedEnvironment german("LC_ALL", "de_DE.UTF-8");
        number(3);
        EXPECT_EQ(succeed(MonthName, FLEvalKind::String).text, CString(u"M\u00E4rz"));
    }
    // The month has to be a whole number from 1 to 12. 2.5 is an error here, whereas DateSerial
    // cuts fractions off.
    for (double bad : {0.0, 13.0, 2.5}) {
        number(bad);
        fail(MonthName, 29316);
    }
}

// The name of the day `weekday - 1` days after `first`, found by walking a
// known week rather than by the index formula.
const char16_t* const englishDays[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                       u"Thursday", u"Friday", u"Saturday"};

TEST_F(DatePartFunctionsTest, WeekdayNamesFollowTheFirstDayOfTheWeek)
{
    number(1);
    EXPECT_EQ(succeed(WeekdayName, FLEvalKind::String).text, CString(u"Sunday"));
    number(1).boolean(false).number(2);
    EXPECT_EQ(succeed(WeekdayName, FLEvalKind::String).text, CString(u"Monday"));
    // Day 7 of a week that starts on Monday is Sunday, here in its short form.
    number(7).boolean(true).number(2);
    EXPECT_EQ(succeed(WeekdayName, FLEvalKind::String).text, CString(u"Sun"));
    for (int first = 1; first <= 7; ++first) {
        for (int weekday = 1; weekday <= 7; ++weekday) {
            number(weekday).boolean(false).number(first);
            // Both numbers count from 1, hence the two subtractions: weekday 2 from first day 7
            // gives (6 + 1) % 7 = 0, Sunday.
            EXPECT_EQ(succeed(WeekdayName, FLEvalKind::String).text, CString(englishDays[(first - 1 + weekday - 1) % 7]))
                << "weekday " << weekday << " from " << first;
        }
    }
    number(0);
    failArgument(WeekdayName, 1, u"Argument #1 of 'WeekdayName' is out of range.");
    number(8);
    failArgument(WeekdayName, 1, u"Argument #1 of 'WeekdayName' is out of range.");
    // The error has to name the first-day argument, not the valid weekday before it.
    number(1).boolean(false).number(9);
    failArgument(WeekdayName, 3, u"Argument #3 of 'WeekdayName' is out of range.");
}

} // namespace
