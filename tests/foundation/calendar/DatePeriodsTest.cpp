/*
 * Checks the functions that group days and seconds into periods: the index of a period, its first
 * and last member, and the comparison of two values by period. Tables of known dates pin down
 * single results, while a shared helper walks whole stretches of days and requires GetDatePeriod
 * and CompareDates to agree with each other. The stretches are chosen around leap years, the
 * calendar reform of 1582 and the change from 1 BC to AD 1. Dates travel as day numbers and times
 * as seconds, both int32_t, so the limits of that type are tested too.
 */
#include "foundation/calendar/DatePeriods.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

int32_t dateOf(int16_t year, uint16_t month, uint16_t dayOfMonth)
{
    return DateToDayNumber(year, month, dayOfMonth);
}

int32_t timeOf(uint16_t hours, uint16_t minutes, uint16_t seconds)
{
    return TimeToSeconds(hours, minutes, seconds);
}

TEST(DatePeriodsTest, PeriodIndexesOfKnownDays)
{
    // Holds the function under test as a pointer, so one table can cover the different index
    // functions.
    struct Case {
        int32_t (*index)(int32_t);
        int32_t dayNumber;
        int32_t expected;
    };
    // The indexes run on without gaps from year to year. With months counted from 0, a month index
    // is year * 12 + month, so December 2000 gives 24011. A half-month index is twice the month
    // index, plus 1 from the 16th on: 15 January 2000 gives 48000, 16 January 48001 and 1 February
    // 48002. Quarters and half years count 4 and 2 to the year, hence 8000 and 4000 for the start
    // of 2000.
    const Case cases[] = {
        {GetHalfMonthIndex, dateOf(2000, 1, 15), (2000 * 12 + 1) * 2 - 2},
        {GetHalfMonthIndex, dateOf(2000, 1, 16), (2000 * 12 + 1) * 2 - 1},
        {GetHalfMonthIndex, dateOf(2000, 2, 1), (2000 * 12 + 2) * 2 - 2},
        {GetMonthIndex, dateOf(2000, 1, 31), 2000 * 12},
        {GetMonthIndex, dateOf(2000, 12, 1), 2000 * 12 + 11},
        {GetQuarterIndex, dateOf(2000, 3, 31), 8000},
        {GetQuarterIndex, dateOf(2000, 4, 1), 8001},
        {GetQuarterIndex, dateOf(2000, 10, 1), 8003},
        {GetHalfYearIndex, dateOf(2000, 6, 30), 4000},
        {GetHalfYearIndex, dateOf(2000, 7, 1), 4001},
        {GetWeekIndex, dateOf(2000, 1, 2), (dateOf(2000, 1, 2) + 2) / 7},
        {GetTwoWeekIndex, dateOf(2000, 1, 2), (dateOf(2000, 1, 2) + 2) / 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index(c.dayNumber), c.expected) << c.dayNumber;
}

TEST(DatePeriodsTest, WeeksStartOnSunday)
{
    EXPECT_EQ(GetWeekIndex(dateOf(2000, 1, 2)), GetWeekIndex(dateOf(2000, 1, 8)));
    EXPECT_EQ(GetWeekIndex(dateOf(2000, 1, 1)) + 1, GetWeekIndex(dateOf(2000, 1, 2)));
    // Crosses day 0 on purpose. The remainder of a negative number is zero or negative in C++, so
    // a plain modulo would give positions below 1 for some of the days before 0.
    for (int32_t d = -30; d < 30; ++d) {
        int32_t position = GetTwoWeekPosition(d);
        EXPECT_GE(position, 1);
        EXPECT_LE(position, 14);
        // Positions 1 and 8 open the two weeks of a block, so they must fall on Sundays, which
        // DayOfWeek numbers 1, and no other position may.
        EXPECT_EQ(position == 1 || position == 8, DayOfWeek(d) == 1) << d;
    }
}

// One value and the bounds expected for its period, both inclusive. The time tests use it as well,
// and there dayNumber, first and last hold seconds.
struct PeriodCase {
    int32_t dayNumber;
    int32_t granularity;
    int32_t first;
    int32_t last;
};

TEST(DatePeriodsTest, DatePeriodsOfKnownDays)
{
    // In October 1582 the 4th is followed by the 15th, so the month has 31 - 10 = 21 days and ends
    // 20 after its first. Its first half still ends on the 15th but holds only five days: 1 to 4
    // and 15. The year 1900 is not a leap year, so its February ends on the 28th. The last two
    // rows use granularities outside the known range, for which both bounds come back as -1.
    const PeriodCase cases[] = {
        // Wednesday 12 January 2000.
        {dateOf(2000, 1, 12), DateGranularity::Day, dateOf(2000, 1, 12), dateOf(2000, 1, 12)},
        {dateOf(2000, 1, 12), DateGranularity::Week, dateOf(2000, 1, 9), dateOf(2000, 1, 15)},
        // Tuesday 29 February 2000.
        {dateOf(2000, 2, 29), DateGranularity::Week, dateOf(2000, 2, 27), dateOf(2000, 3, 4)},
        {dateOf(2000, 2, 29), DateGranularity::HalfMonth, dateOf(2000, 2, 16), dateOf(2000, 2, 29)},
        {dateOf(2000, 2, 29), DateGranularity::Month, dateOf(2000, 2, 1), dateOf(2000, 2, 29)},
        {dateOf(2000, 2, 29), DateGranularity::Quarter, dateOf(2000, 1, 1), dateOf(2000, 3, 31)},
        {dateOf(2000, 2, 29), DateGranularity::HalfYear, dateOf(2000, 1, 1), dateOf(2000, 6, 30)},
        {dateOf(2000, 2, 29), DateGranularity::Year, dateOf(2000, 1, 1), dateOf(2000, 12, 31)},
        // Friday 31 December 1999: its week runs into the next year.
        {dateOf(1999, 12, 31), DateGranularity::Week, dateOf(1999, 12, 26), dateOf(2000, 1, 1)},
        {dateOf(1999, 12, 31), DateGranularity::HalfMonth, dateOf(1999, 12, 16), dateOf(1999, 12, 31)},
        {dateOf(1999, 12, 31), DateGranularity::Month, dateOf(1999, 12, 1), dateOf(1999, 12, 31)},
        {dateOf(1999, 12, 31), DateGranularity::Quarter, dateOf(1999, 10, 1), dateOf(1999, 12, 31)},
        {dateOf(1999, 12, 31), DateGranularity::HalfYear, dateOf(1999, 7, 1), dateOf(1999, 12, 31)},
        {dateOf(1999, 12, 31), DateGranularity::Year, dateOf(1999, 1, 1), dateOf(1999, 12, 31)},
        {dateOf(2000, 1, 1), DateGranularity::Year, dateOf(2000, 1, 1), dateOf(2000, 12, 31)},
        {dateOf(1900, 2, 15), DateGranularity::HalfMonth, dateOf(1900, 2, 1), dateOf(1900, 2, 15)},
        {dateOf(1900, 2, 15), DateGranularity::Month, dateOf(1900, 2, 1), dateOf(1900, 2, 28)},
        // A Julian leap day.
        {dateOf(1500, 2, 29), DateGranularity::Month, dateOf(1500, 2, 1), dateOf(1500, 2, 29)},
        // October 1582 has 21 days.
        {dateOf(1582, 10, 20), DateGranularity::Month, dateOf(1582, 10, 1), dateOf(1582, 10, 1) + 20},
        {dateOf(1582, 10, 4), DateGranularity::HalfMonth, dateOf(1582, 10, 1), dateOf(1582, 10, 15)},
        {dateOf(2000, 5, 5), 8, -1, -1},
        {dateOf(2000, 5, 5), -1, -1, -1},
    };
    for (const PeriodCase& c : cases) {
        // Starting from 0 shows that the call really writes its results, even in the rows that
        // expect -1.
        int32_t first = 0;
        int32_t last = 0;
        GetDatePeriod(c.dayNumber, c.granularity, first, last);
        EXPECT_EQ(first, c.first) << c.dayNumber << " granularity " << c.granularity;
        EXPECT_EQ(last, c.last) << c.dayNumber << " granularity " << c.granularity;
    }
}

TEST(DatePeriodsTest, TwoWeekBlocksStartOnSunday)
{
    int32_t first = 0;
    int32_t last = 0;
    // Which of two Sundays opens a block depends on how day numbers are counted, so the test fixes
    // no dates. It asks for a block of 14 days that starts on a Sunday, has positions 1 and 14 at
    // its ends and contains the day.
    GetDatePeriod(dateOf(2000, 1, 12), DateGranularity::TwoWeeks, first, last);
    EXPECT_EQ(DayOfWeek(first), 1);
    EXPECT_EQ(last, first + 13);
    EXPECT_EQ(GetTwoWeekPosition(first), 1);
    EXPECT_EQ(GetTwoWeekPosition(last), 14);
    EXPECT_LE(first, dateOf(2000, 1, 12));
    EXPECT_GE(last, dateOf(2000, 1, 12));
}

// Each period holds exactly the days whose index equals the day's: its
// first and last days compare equal to the day, the days outside it do not.
void expectPeriodsMatchComparisons(int32_t from, int32_t to)
{
    for (int32_t d = from; d <= to; ++d) {
        // Relies on the granularities being consecutive integers from Day to Year.
        for (int32_t g = DateGranularity::Day; g <= DateGranularity::Year; ++g) {
            int32_t first = 0;
            int32_t last = 0;
            GetDatePeriod(d, g, first, last);
            // Testing the days just outside as well makes the bounds exact: a period that is too
            // short fails because its neighbour still compares equal, and one that is too long
            // fails because its own end does not.
            if (!(first <= d && d <= last && CompareDates(first, d, g) == 0 && CompareDates(last, d, g) == 0 &&
                  CompareDates(first - 1, d, g) == -1 && CompareDates(last + 1, d, g) == 1)) {
                ADD_FAILURE() << "day " << d << " granularity " << g << ": " << first << " to " << last;
                // Gives up after the first mismatch, as a single error could otherwise report a
                // failure for almost every day in the stretch.
                return;
            }
        }
    }
}

TEST(DatePeriodsTest, PeriodsAgreeWithComparisonsOverTwoYears)
{
    // Covers the leap year 2000 completely, with a year end on both sides.
    expectPeriodsMatchComparisons(dateOf(1999, 11, 1), dateOf(2001, 3, 1));
}

TEST(DatePeriodsTest, PeriodsAgreeWithComparisonsAcrossTheCalendarReform)
{
    // Day numbers run on from 4 to 15 October 1582 although the dates jump, so the periods around
    // the gap must be shortened without losing or sharing a day.
    expectPeriodsMatchComparisons(dateOf(1582, 9, 1), dateOf(1583, 1, 31));
}

TEST(DatePeriodsTest, PeriodsAgreeWithComparisonsAcrossTheBirthOfChrist)
{
    // There is no year 0: 31 December of year -1 is directly followed by 1 January of year 1. An
    // index computed from the raw year would leave a hole here.
    expectPeriodsMatchComparisons(dateOf(-1, 11, 1), dateOf(1, 2, 28));
}

TEST(DatePeriodsTest, WeekPeriodsAtTheLimitsStayInRange)
{
    int32_t first = 0;
    int32_t last = 0;
    // A period contains its own day, so at the largest day number the only possible end is that
    // number itself. An end computed past it would overflow.
    GetDatePeriod(std::numeric_limits<int32_t>::max(), DateGranularity::TwoWeeks, first, last);
    EXPECT_LE(first, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(last, std::numeric_limits<int32_t>::max());
    // Likewise the only possible start at the smallest day number is that number, and the end must
    // not have wrapped to below it.
    GetDatePeriod(std::numeric_limits<int32_t>::min(), DateGranularity::Week, first, last);
    EXPECT_EQ(first, std::numeric_limits<int32_t>::min());
    EXPECT_GE(last, first);
}

TEST(DatePeriodsTest, TimePeriods)
{
    const int32_t t = timeOf(10, 15, 30);
    // An unknown granularity treats the time as a period of its own, unlike dates, which give -1.
    // The last row lies far beyond a day: its minute starts at 2147483640, a multiple of 60, and
    // would end 59 later, past the largest int32_t, so the end is held at the limit.
    const PeriodCase cases[] = {
        {t, TimeGranularity::Second, t, t},
        {t, TimeGranularity::Minute, timeOf(10, 15, 0), timeOf(10, 15, 59)},
        {t, TimeGranularity::Hour, timeOf(10, 0, 0), timeOf(10, 59, 59)},
        {t, TimeGranularity::AmPm, timeOf(0, 0, 0), timeOf(11, 59, 59)},
        {timeOf(11, 59, 59), TimeGranularity::AmPm, timeOf(0, 0, 0), timeOf(11, 59, 59)},
        {timeOf(12, 0, 0), TimeGranularity::AmPm, timeOf(12, 0, 0), timeOf(23, 59, 59)},
        {timeOf(23, 59, 59), TimeGranularity::Hour, timeOf(23, 0, 0), timeOf(23, 59, 59)},
        {t, 4, t, t},
        {t, -1, t, t},
        {std::numeric_limits<int32_t>::max(), TimeGranularity::Minute, 2147483640, std::numeric_limits<int32_t>::max()},
    };
    for (const PeriodCase& c : cases) {
        int32_t first = 0;
        int32_t last = 0;
        // The field named dayNumber carries the time in seconds here.
        GetTimePeriod(c.dayNumber, c.granularity, first, last);
        EXPECT_EQ(first, c.first) << c.dayNumber << " granularity " << c.granularity;
        EXPECT_EQ(last, c.last) << c.dayNumber << " granularity " << c.granularity;
    }
}

// The expected value is the sign of a against b: -1 if a lies in an earlier period, 0 if both
// share one, 1 if a lies in a later one.
struct CompareCase {
    int32_t a;
    int32_t b;
    int32_t granularity;
    int32_t expected;
};

TEST(DatePeriodsTest, CompareDatesByPeriod)
{
    // Pairs on both sides of a period boundary differ although they are one day apart, such as
    // Saturday 8 and Sunday 9 January 2000 by week. Pairs at opposite ends of one period are
    // equal, such as 1 July and 31 December by half year. An unknown granularity makes any two
    // dates equal, even a year apart.
    const CompareCase cases[] = {
        {dateOf(2000, 1, 1), dateOf(2000, 1, 2), DateGranularity::Day, -1},
        {dateOf(2000, 1, 2), dateOf(2000, 1, 2), DateGranularity::Day, 0},
        {dateOf(2000, 1, 3), dateOf(2000, 1, 2), DateGranularity::Day, 1},
        {dateOf(2000, 1, 8), dateOf(2000, 1, 9), DateGranularity::Week, -1},
        {dateOf(2000, 1, 9), dateOf(2000, 1, 15), DateGranularity::Week, 0},
        {dateOf(2000, 1, 15), dateOf(2000, 1, 16), DateGranularity::HalfMonth, -1},
        {dateOf(2000, 1, 16), dateOf(2000, 1, 31), DateGranularity::HalfMonth, 0},
        {dateOf(2000, 2, 29), dateOf(2000, 2, 1), DateGranularity::Month, 0},
        {dateOf(2000, 4, 1), dateOf(2000, 3, 31), DateGranularity::Quarter, 1},
        {dateOf(2000, 7, 1), dateOf(2000, 12, 31), DateGranularity::HalfYear, 0},
        {dateOf(1999, 12, 31), dateOf(2000, 1, 1), DateGranularity::Year, -1},
        {dateOf(-1, 12, 31), dateOf(1, 1, 1), DateGranularity::Year, -1},
        {dateOf(-1, 12, 31), dateOf(1, 1, 1), DateGranularity::Month, -1},
        {dateOf(1999, 1, 1), dateOf(2000, 1, 1), 8, 0},
        {dateOf(1999, 1, 1), dateOf(2000, 1, 1), -1, 0},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CompareDates(c.a, c.b, c.granularity), c.expected) << c.a << " " << c.b << " " << c.granularity;
}

TEST(DatePeriodsTest, CompareTimesByPeriod)
{
    // Only the periods count, not the distance: 11:59:59 and 12:00:00 differ by hour and by half
    // day, while 10:00:00 and 10:59:59 are equal by hour.
    const CompareCase cases[] = {
        {timeOf(10, 15, 59), timeOf(10, 15, 1), TimeGranularity::Second, 1},
        {timeOf(10, 15, 59), timeOf(10, 15, 1), TimeGranularity::Minute, 0},
        {timeOf(10, 14, 59), timeOf(10, 15, 0), TimeGranularity::Minute, -1},
        {timeOf(10, 0, 0), timeOf(10, 59, 59), TimeGranularity::Hour, 0},
        {timeOf(11, 59, 59), timeOf(12, 0, 0), TimeGranularity::Hour, -1},
        {timeOf(11, 59, 59), timeOf(12, 0, 0), TimeGranularity::AmPm, -1},
        {timeOf(1, 0, 0), timeOf(11, 0, 0), TimeGranularity::AmPm, 0},
        {timeOf(13, 0, 0), timeOf(1, 0, 0), TimeGranularity::AmPm, 1},
        {timeOf(1, 0, 0), timeOf(2, 0, 0), 4, 0},
        {timeOf(1, 0, 0), timeOf(2, 0, 0), -1, 0},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CompareTimes(c.a, c.b, c.granularity), c.expected) << c.a << " " << c.b << " " << c.granularity;
}

TEST(DatePeriodsTest, CompareDateTimesByCode)
{
    struct Case {
        int32_t dateA;
        int32_t timeA;
        int32_t dateB;
        int32_t timeB;
        // Selects both what is compared and how finely. Codes 8 to 11 compare date and time by
        // second, minute, hour and half day; the DateGranularity values compare the dates alone.
        int32_t code;
        int32_t expected;
    };
    const int32_t d = dateOf(2000, 5, 10);
    const int32_t late = timeOf(10, 15, 59);
    const int32_t early = timeOf(10, 15, 1);
    // With a time code the date decides first and the time only breaks a tie. By minute, 10:15:59
    // equals 10:15:01 on the same day but is earlier than 10:15:01 on the next. With a date code
    // the time is ignored: 10 May and d + 5, 15 May, are equal by month, while d + 30 is 9 June
    // and so later. Codes outside both sets, 12 and -1, give 0.
    const Case cases[] = {
        {d, late, d, early, 9, 0},
        {d, late, d + 1, early, 9, -1},
        {d + 1, early, d, late, 9, 1},
        {d, late, d, early, 8, 1},
        {d, timeOf(1, 0, 0), d, timeOf(11, 0, 0), 11, 0},
        {d, timeOf(1, 0, 0), d, timeOf(13, 0, 0), 11, -1},
        {d, timeOf(9, 0, 0), d, timeOf(10, 0, 0), 10, -1},
        {d, late, d, early, DateGranularity::Day, 0},
        {d, late, d + 5, early, DateGranularity::Month, 0},
        {d, late, d + 30, early, DateGranularity::Month, -1},
        {d, late, d + 1, early, 12, 0},
        {d, late, d + 1, early, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareDateTimes(c.dateA, c.timeA, c.dateB, c.timeB, c.code), c.expected) << "code " << c.code;
}

} // namespace
