// DateAdd, DateDiff and DatePart as built-in calls: reading their interval
// codes, counts and week constants, and which argument an error names.
#include "formula/functions/datetime/DateTimeBuiltIns.h"

#include "tests/formula/functions/datetime/DateTimeCallFixture.h"

namespace {

using namespace datetimetest;
using namespace DateTimeBuiltIns;

// Checks three interval functions by queuing a call's arguments through chained calls and then
// passing the function to a helper that runs it. The chain order is the argument order, so the
// interval code comes first and a trailing week constant can be left off. Results are compared as
// day numbers and seconds after midnight, with NoValue standing for a date or time that is absent.
class IntervalFunctionsTest : public DateTimeCallTest {};

TEST_F(IntervalFunctionsTest, DateAddClampsToTheMonthEnd)
{
    // February 2001 has no 31st, so the day drops to the 28th, while the time of 600 seconds is
    // carried over.
    text(u"m").number(1).dateTime(dateWordOf(2001, 1, 31), 600);
    const FLEvalValue& february = succeed(DateAdd, FLEvalKind::DateTime);
    EXPECT_EQ(february.date, dateWordOf(2001, 2, 28));
    EXPECT_EQ(february.time, 600u);
    text(u"yyyy").number(1).date(dateWordOf(2000, 2, 29));
    EXPECT_EQ(succeed(DateAdd, FLEvalKind::DateTime).date, dateWordOf(2001, 2, 28));
    // The code is read without regard to case and the count loses its fraction: 1.9 adds one
    // month, where rounding to 2 would give 31 March.
    text(u"M").number(1.9).date(dateWordOf(2000, 1, 31));
    EXPECT_EQ(succeed(DateAdd, FLEvalKind::DateTime).date, dateWordOf(2000, 2, 29));
    // 10:00 plus 25 hours is 35 hours, which carries one day and leaves 11:00.
    text(u"h").number(25).dateTime(dateWordOf(2001, 5, 1), 10 * 3600);
    const FLEvalValue& later = succeed(DateAdd, FLEvalKind::DateTime);
    EXPECT_EQ(later.date, dateWordOf(2001, 5, 2));
    EXPECT_EQ(later.time, 11u * 3600);
    // A time without a date wraps round midnight: 600 - 1800 is -1200 seconds, and a day more
    // gives 85200, or 23:40.
    text(u"n").number(-30).time(10 * 60);
    const FLEvalValue& evening = succeed(DateAdd, FLEvalKind::DateTime);
    EXPECT_EQ(evening.date, NoValue);
    EXPECT_EQ(evening.time, 23u * 3600 + 40 * 60);
}

TEST_F(IntervalFunctionsTest, DateAddNamesTheArgumentAtFault)
{
    // The date itself is valid; the count that leads past the last day is blamed, hence argument
    // 2.
    text(u"d").number(1).date(dateWordOf(9999, 12, 31));
    failArgument(DateAdd, 2, u"Argument #2 of 'DateAdd' is out of range.");
    text(u"x").number(1).date(dateWordOf(2000, 1, 1));
    failArgument(DateAdd, 1, u"Argument #1 of 'DateAdd' is out of range.");
    number(1).number(1).date(dateWordOf(2000, 1, 1));
    fail(DateAdd, 29331);
}

TEST_F(IntervalFunctionsTest, DateDiffCounts)
{
    // Year boundaries are counted, not elapsed years, so a single day gives 1.
    text(u"yyyy").date(dateWordOf(2000, 12, 31)).date(dateWordOf(2001, 1, 1));
    EXPECT_EQ(wholeResult(DateDiff), 1);
    text(u"d").date(dateWordOf(2001, 1, 10)).date(dateWordOf(2001, 1, 1));
    EXPECT_EQ(wholeResult(DateDiff), -9);
    // 2 January 2005 is a Sunday, so a week boundary is crossed when weeks start on Sunday (1) but
    // not on Monday (2).
    text(u"ww").date(dateWordOf(2005, 1, 1)).date(dateWordOf(2005, 1, 2)).number(1);
    EXPECT_EQ(wholeResult(DateDiff), 1);
    text(u"ww").date(dateWordOf(2005, 1, 1)).date(dateWordOf(2005, 1, 2)).number(2);
    EXPECT_EQ(wholeResult(DateDiff), 0);
    // Counting from 01:00 to a midnight would give 23; the absent time makes the result 0.
    text(u"h").dateTime(dateWordOf(2005, 1, 1), 3600).dateTime(dateWordOf(2005, 1, 2), NoValue);
    EXPECT_EQ(wholeResult(DateDiff), 0);
    // Seconds between the first and the last formula day pass 32 bits.
    text(u"s").dateTime(dateWordOf(1, 1, 1), 0).dateTime(dateWordOf(9999, 12, 31), 86399);
    // The cast makes the whole expression double; the product, about 3.16e11, would wrap in 32-bit
    // arithmetic.
    const double seconds = (static_cast<double>(dateWordOf(9999, 12, 31)) - dateWordOf(1, 1, 1)) * 86400 + 86399;
    EXPECT_EQ(wholeResult(DateDiff), seconds);
    text(u"d").date(dateWordOf(2005, 1, 1)).date(dateWordOf(2005, 1, 2)).number(8);
    failArgument(DateDiff, 4, u"Argument #4 of 'DateDiff' is out of range.");
    text(u"dd").date(dateWordOf(2005, 1, 1)).date(dateWordOf(2005, 1, 2));
    failArgument(DateDiff, 1, u"Argument #1 of 'DateDiff' is out of range.");
}

TEST_F(IntervalFunctionsTest, DatePartTakesWeekRules)
{
    const uint32_t saturday = dateWordOf(2005, 1, 1);
    // Rule 1 takes the week holding 1 January. Rule 2 wants four days in the new year, and this
    // Sunday-based week has one, so it stays week 52 of 2004.
    text(u"ww").date(saturday).number(1).number(1);
    EXPECT_EQ(wholeResult(DatePart), 1);
    text(u"ww").date(saturday).number(1).number(2);
    EXPECT_EQ(wholeResult(DatePart), 52);
    text(u"ww").date(saturday);
    EXPECT_EQ(wholeResult(DatePart), 1);
    {
        // lmUseSystem: Monday and four-day weeks in Germany, so the ISO week.
        ScopedEnvironment german("LC_ALL", "de_DE.UTF-8");
        // Monday-based weeks give 2004 a first week from 29 December 2003, which makes this
        // Saturday part of week 53.
        text(u"ww").date(saturday).number(0).number(0);
        EXPECT_EQ(wholeResult(DatePart), 53);
        text(u"ww").date(dateWordOf(2005, 1, 3)).number(0).number(0);
        EXPECT_EQ(wholeResult(DatePart), 1);
    }
    text(u"y").date(dateWordOf(2004, 12, 31));
    EXPECT_EQ(wholeResult(DatePart), 366);
    text(u"q").date(dateWordOf(2004, 8, 15));
    EXPECT_EQ(wholeResult(DatePart), 3);
    text(u"h").dateTime(dateWordOf(2004, 8, 15), NoValue);
    EXPECT_EQ(wholeResult(DatePart), 0);
    text(u"yyyy").dateTime(dateWordOf(2004, 8, 15), NoValue);
    EXPECT_EQ(wholeResult(DatePart), 2004);
    text(u"w").date(saturday).number(9);
    failArgument(DatePart, 3, u"Argument #3 of 'DatePart' is out of range.");
    text(u"w").date(saturday).number(1).number(4);
    failArgument(DatePart, 4, u"Argument #4 of 'DatePart' is out of range.");
    text(u"z").date(saturday);
    failArgument(DatePart, 1, u"Argument #1 of 'DatePart' is out of range.");
}

} // namespace
