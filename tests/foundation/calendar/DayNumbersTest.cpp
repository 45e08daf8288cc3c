/*
 * Checks the conversion between calendar dates and day numbers against independent numberings:
 * std::chrono for Gregorian dates and the textbook formula for Julian ones. segmentsOf splits a
 * month at the change of calendar, and walkRun compares the days of a run in both directions while
 * carrying the last number along, so a gap between runs is noticed too. The walks must therefore
 * go in calendar order. Other tests cover known numbers, rejected dates, weekdays, month and year
 * lengths, and day numbers beyond the calendar's years, where a floating-point conversion is the
 * reference.
 */
#include "foundation/calendar/DayNumbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// 1 January 1970, the epoch of the standard civil days, is Julian day
// 2440588; day numbers from 1 AD on are Julian day numbers minus 1.
constexpr int32_t civilEpochDayNumber = 2440587;

// std::chrono applies the Gregorian rule to all years, so the result fits this calendar only from
// 15 October 1582 on.
int32_t gregorianDayNumber(int32_t year, uint32_t month, uint32_t day)
{
    using namespace std::chrono;
    sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return static_cast<int32_t>(date.time_since_epoch().count()) + civilEpochDayNumber;
}

// c_encoding runs from 0 for Sunday to 6 for Saturday, one less than DayOfWeek.
uint32_t gregorianWeekday(int32_t year, uint32_t month, uint32_t day)
{
    using namespace std::chrono;
    return weekday{sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}}}.c_encoding();
}

// The textbook Julian day number of a date of the Julian calendar, the year
// counted astronomically (with a year 0).
int64_t textbookJulianDay(int64_t year, int64_t month, int64_t day)
{
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the end of the counted year. This term is 1 for those two months and 0 for the rest.
    int64_t a = (14 - month) / 12;
    // Adding 4800 keeps the year positive from -4713 on (86 for January of that year), so the
    // truncating division by 4 acts as a floor.
    int64_t y = year + 4800 - a;
    int64_t m = month + 12 * a - 3;
    // (153 * m + 2) / 5 is the number of days from 1 March to the start of the month. For 1
    // January of the year 1 the sum is 1 + 306 + 1752000 + 1200 - 32083 = 1721424, which is day
    // number 1721423.
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// Before 1 AD the calendar applies the leap rule to the year as numbered
// (-4, -8 ... are leap years, -1 is not), which is the textbook rule for the
// astronomical year of the same number; the year 0 that this numbering
// skips is a leap year of 366 days there and is added back.
int32_t julianDayNumber(int32_t year, uint32_t month, uint32_t day)
{
    // 1 January -4713 comes out as -366 here, and the 366 added below makes it day 0.
    int64_t number = textbookJulianDay(year, month, day) - 1;
    return static_cast<int32_t>(year < 0 ? number + 366 : number);
}

bool testLeapYear(int32_t year)
{
    // 1582 itself falls under the Gregorian rule, but it is not divisible by 4 and so is a common
    // year either way. Negative years work because only a remainder of 0 is tested.
    if (year < 1582)
        return year % 4 == 0;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint32_t testMonthLength(int32_t year, uint32_t month)
{
    // The month must be 1 to 12, as the index is not checked.
    static constexpr uint32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && testLeapYear(year) ? 29 : lengths[month - 1];
}

// Both ends are included. The flag selects the reference numbering that walkRun compares with.
struct Segment {
    uint32_t firstDay;
    uint32_t lastDay;
    bool gregorian;
};

// Entries from count on are zeroed and must not be walked.
struct MonthSegments {
    Segment segments[2];
    int count;
};

// The runs of days of one month that one calendar numbers; October 1582
// has two, 1 to 4 Julian and 15 to 31 Gregorian.
MonthSegments segmentsOf(int32_t year, uint32_t month)
{
    uint32_t length = testMonthLength(year, month);
    if (year == 1582 && month == 10)
        return {{{1, 4, false}, {15, length, true}}, 2};
    bool gregorian = year > 1582 || (year == 1582 && month > 10);
    return {{{1, length, gregorian}, {}}, 1};
}

// The classic conversion as written with floating constants, for comparing
// the integer form over day numbers outside the calendar's years.
void floatingDayNumberToDate(int32_t dayNumber, int16_t& year, uint16_t& month, uint16_t& day)
{
    double j = static_cast<double>(dayNumber) + 1;
    // 2299161 is the Julian day of 15 October 1582. From there the leap days that the Gregorian
    // rule drops are added back, so that the Julian steps below fit both calendars. Day number
    // 2451544 gives alpha 15 and moves j by 1 + 15 - 3 = 13 days to 2451558.
    if (j >= 2299161) {
        double alpha = std::trunc((j - 1867216.25) / 36524.25);
        j = j + 1 + alpha - std::trunc(alpha / 4);
    }
    // The offsets differ by 366, the length of the skipped year 0, so day number 1721422 lands on
    // 31 December of -1 and not of 0.
    double b = j > 1721423 ? j + 1524 : j + 1158;
    // For day number 2451544, b is 2453082, g 6715, d 2452653 and e 14. That leaves day 429 - 428
    // = 1, month 14 - 13 = 1 and year 6715 - 4715 = 2000.
    double g = std::trunc((b - 122.1) / 365.25);
    double d = std::trunc(365.25 * g);
    double e = std::trunc((b - d) / 30.6001);
    // Converting a double straight to a 16-bit type is undefined when the value does not fit.
    // Going through int64_t makes the later narrowing wrap instead, so the year 32768 becomes
    // -32768.
    auto dayOfMonth = static_cast<int64_t>(b - d - std::trunc(30.6001 * e));
    auto monthOfYear = static_cast<int64_t>(e < 14 ? e - 1 : e - 13);
    auto yearNumber = static_cast<int64_t>(monthOfYear >= 3 ? g - 4716 : g - 4715);
    year = static_cast<int16_t>(yearNumber);
    month = static_cast<uint16_t>(monthOfYear);
    day = static_cast<uint16_t>(dayOfMonth);
}

bool convertsBackTo(int32_t dayNumber, int32_t year, uint32_t month, uint32_t day)
{
    DateParts parts = DatePartsOf(dayNumber);
    return parts.year == year && parts.month == month && parts.day == day;
}

// Checks one run of days against the independent numbering: consecutive
// numbers, the same number from DateToDayNumber and the same date back from
// DayNumberToDate. False, with a failure reported, at the first difference.
bool walkRun(int32_t year, uint32_t month, const Segment& run, int32_t& previous)
{
    int32_t first = run.gregorian ? gregorianDayNumber(year, month, run.firstDay)
                                  : julianDayNumber(year, month, run.firstDay);
    // The weekday is compared only in Gregorian runs, since std::chrono would read a Julian date
    // as a different day. The first day is enough for a run of consecutive numbers.
    if (run.gregorian && DayOfWeek(first) != static_cast<int32_t>(gregorianWeekday(year, month, run.firstDay)) + 1) {
        ADD_FAILURE() << "day of week of " << year << "-" << month << "-" << run.firstDay;
        return false;
    }
    for (uint32_t day = run.firstDay; day <= run.lastDay; ++day) {
        int32_t expected = first + static_cast<int32_t>(day - run.firstDay);
        int32_t actual = DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month),
                                         static_cast<uint16_t>(day));
        // The first condition checks the references themselves and the join to the run before: 4
        // October 1582 is 2299159, so 15 October must be 2299160.
        if (expected != previous + 1 || actual != expected || !convertsBackTo(expected, year, month, day)) {
            ADD_FAILURE() << year << "-" << month << "-" << day << ": expected " << expected << " after " << previous
                          << ", got " << actual;
            return false;
        }
        previous = expected;
    }
    return true;
}

TEST(DayNumbersTest, EveryDayFrom4713BCTo9999AgreesWithIndependentCalendars)
{
    // The first day walked is day 0, so -1 makes it a proper successor.
    int32_t previous = -1;
    for (int32_t year = -4713; year <= 9999; ++year) {
        if (year == 0)
            continue;
        for (uint32_t month = 1; month <= 12; ++month) {
            MonthSegments runs = segmentsOf(year, month);
            for (int run = 0; run < runs.count; ++run) {
                // After a failure previous stays at the last good day, so going on would report
                // the following runs as well.
                if (!walkRun(year, month, runs.segments[run], previous))
                    return;
            }
        }
    }
    EXPECT_EQ(previous, gregorianDayNumber(9999, 12, 31));
}

TEST(DayNumbersTest, EveryDayOfTheYears10000To32767AgreesWithCivilDays)
{
    int32_t previous = gregorianDayNumber(9999, 12, 31);
    for (int32_t year = 10000; year <= 32767; ++year) {
        for (uint32_t month = 1; month <= 12; ++month) {
            // After 1582 a month is a single Gregorian run, so the first segment is the whole
            // month.
            if (!walkRun(year, month, segmentsOf(year, month).segments[0], previous))
                return;
        }
    }
    EXPECT_EQ(previous, gregorianDayNumber(32767, 12, 31));
}

struct KnownDate {
    int16_t year;
    uint16_t month;
    uint16_t day;
    int32_t dayNumber;
};

TEST(DayNumbersTest, KnownDatesConvertBothWays)
{
    // Fixed numbers catch a shift that the reference numberings could share with the code under
    // test.
    const KnownDate dates[] = {
        {-4713, 1, 1, 0},         {-4713, 1, 2, 1},         {-1, 12, 31, 1721422},   {1, 1, 1, 1721423},
        {1582, 10, 4, 2299159},   {1582, 10, 15, 2299160},  {1899, 12, 30, 2415018}, {1899, 12, 31, 2415019},
        {1970, 1, 1, 2440587},    {2000, 1, 1, 2451544},    {1500, 2, 29, 2268991},  {-4, 2, 29, 1720021},
    };
    for (const KnownDate& date : dates) {
        SCOPED_TRACE(testing::Message() << date.year << "-" << date.month << "-" << date.day);
        EXPECT_EQ(DateToDayNumber(date.year, date.month, date.day), date.dayNumber);
        EXPECT_TRUE(convertsBackTo(date.dayNumber, date.year, date.month, date.day));
    }
}

TEST(DayNumbersTest, TheTenSkippedDaysOf1582PassAndBecomeTheTenLaterOnes)
{
    // Numbering carries on from 4 October, so 5 October gets 2299160, the number of the 15th.
    // Converting back yields the later date, which means these ten days do not survive a round
    // trip.
    for (uint16_t day = 5; day <= 14; ++day) {
        int32_t number = DateToDayNumber(1582, 10, day);
        EXPECT_EQ(number, DateToDayNumber(1582, 10, static_cast<uint16_t>(day + 10)));
        EXPECT_TRUE(convertsBackTo(number, 1582, 10, day + 10u)) << day;
    }
    EXPECT_EQ(DateToDayNumber(1582, 10, 10), 2299165);
    EXPECT_TRUE(convertsBackTo(2299165, 1582, 10, 20));
}

struct InvalidDate {
    int16_t year;
    uint16_t month;
    uint16_t day;
};

TEST(DayNumbersTest, ImpossibleDatesHaveNoDayNumber)
{
    // 1700 and 1900 fail by the century rule, -1 and -5 because the year as numbered is not
    // divisible by 4. The entries with 65535 and -32768 try the extremes of the 16-bit parameters.
    const InvalidDate dates[] = {
        {-4714, 12, 31}, {-32768, 1, 1}, {0, 6, 15},    {2000, 0, 1},   {2000, 13, 1},  {2000, 65535, 1},
        {2000, 1, 0},    {2000, 1, 32},  {2000, 4, 31}, {2000, 1, 65535}, {1900, 2, 29}, {2001, 2, 29},
        {1700, 2, 29},   {-1, 2, 29},    {-5, 2, 29},   {1582, 2, 29},
    };
    for (const InvalidDate& date : dates)
        EXPECT_EQ(DateToDayNumber(date.year, date.month, date.day), -1)
            << date.year << "-" << date.month << "-" << date.day;
}

TEST(DayNumbersTest, JulianLeapDaysBefore1582AreValid)
{
    for (int16_t year : {int16_t{1500}, int16_t{1300}, int16_t{4}, int16_t{-4}, int16_t{-4712}}) {
        int32_t leapDay = DateToDayNumber(year, 2, 29);
        // -1 marks a rejected date, so it is ruled out before the number is used in a sum.
        ASSERT_NE(leapDay, -1) << year;
        EXPECT_EQ(leapDay + 1, DateToDayNumber(year, 3, 1)) << year;
    }
}

TEST(DayNumbersTest, TheLargestDateConvertsBack)
{
    int32_t last = DateToDayNumber(32767, 12, 31);
    EXPECT_EQ(last, gregorianDayNumber(32767, 12, 31));
    EXPECT_TRUE(convertsBackTo(last, 32767, 12, 31));
}

TEST(DayNumbersTest, NoDateConvertsToTheDayBeforeTheFirst)
{
    // DateToDayNumber returns -1 for this very date as for an impossible one, so the conversion
    // holds in this direction only.
    EXPECT_TRUE(convertsBackTo(-1, -4714, 12, 31));
}

TEST(DayNumbersTest, DayNumbersOutsideTheCalendarFollowTheFloatingFormula)
{
    // With the limits, the days around 1 AD, around 15 October 1582 and
    // around the end of the year 32767.
    const int32_t last = gregorianDayNumber(32767, 12, 31);
    std::vector<int64_t> numbers = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0,
                                    1721422, 1721423, 2299159, 2299160, 2299161, last, last + 1};
    // The 64-bit counter can step past the int32 maximum and end the loop. The step gives about
    // 65,550 samples across the range.
    for (int64_t n = std::numeric_limits<int32_t>::min(); n <= std::numeric_limits<int32_t>::max(); n += 65521)
        numbers.push_back(n);
    for (int64_t n : numbers) {
        auto dayNumber = static_cast<int32_t>(n);
        DateParts expected;
        floatingDayNumberToDate(dayNumber, expected.year, expected.month, expected.day);
        DateParts actual = DatePartsOf(dayNumber);
        if (actual.year != expected.year || actual.month != expected.month || actual.day != expected.day) {
            ADD_FAILURE() << dayNumber;
            return;
        }
    }
}

TEST(DayNumbersTest, DayOfWeekRunsFromSundayToSaturday)
{
    EXPECT_EQ(DayOfWeek(DateToDayNumber(2000, 1, 1)), 7);
    EXPECT_EQ(DayOfWeek(DateToDayNumber(2000, 1, 2)), 1);
    // Thursday 4 October 1582 was followed by Friday 15 October.
    EXPECT_EQ(DayOfWeek(DateToDayNumber(1582, 10, 4)), 5);
    EXPECT_EQ(DayOfWeek(DateToDayNumber(1582, 10, 15)), 6);
    EXPECT_EQ(DayOfWeek(0), 3);
}

TEST(DayNumbersTest, DayOfWeekStaysInRangeBeforeDayZeroAndAtTheLimits)
{
    // Saturday's 7 must be followed by 1, hence % 7 + 1. Negative days matter because % keeps the
    // sign of a negative operand and could push the result below 1.
    for (int32_t d = -20; d < 20; ++d)
        EXPECT_EQ(DayOfWeek(d + 1), DayOfWeek(d) % 7 + 1) << d;
    for (int32_t d : {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        EXPECT_GE(DayOfWeek(d), 1);
        EXPECT_LE(DayOfWeek(d), 7);
    }
}

TEST(DayNumbersTest, LeapYearsAndYearLengthsFollowTheGregorianRuleForEveryYear)
{
    struct Case {
        int16_t year;
        bool leap;
    };
    // 1500 is a common year here although DateToDayNumber accepts its 29 February, so these
    // functions must not be used to validate Julian dates.
    const Case cases[] = {{2000, true}, {1900, false}, {2004, true}, {2001, false},
                          {1600, true}, {1500, false}, {-4, true},   {-100, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInYear(c.year), c.leap ? 366 : 365) << c.year;
    }
}

TEST(DayNumbersTest, DaysInMonthCountsMonthsFromZero)
{
    struct Case {
        int16_t year;
        int16_t month;
        int16_t days;
    };
    // Month 1 is February here, while CalendarMonthLength takes 2 for it. Months outside 0 to 11
    // have 0 days.
    const Case cases[] = {{2001, 0, 31}, {2001, 1, 28}, {2000, 1, 29}, {1900, 1, 28}, {1500, 1, 28},
                          {2001, 3, 30}, {2001, 11, 31}, {2001, -1, 0}, {2001, 12, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << " " << c.month;
}

TEST(DayNumbersTest, CalendarMonthLengthUsesTheJulianRuleBefore1582)
{
    struct Case {
        int16_t year;
        uint16_t month;
        uint16_t days;
    };
    const Case cases[] = {{1500, 2, 29}, {1582, 2, 28}, {1600, 2, 29}, {1700, 2, 28}, {-4, 2, 29},
                          {-1, 2, 28},   {2000, 12, 31}, {2000, 0, 0},  {2000, 13, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CalendarMonthLength(c.year, c.month), c.days) << c.year << " " << c.month;
}

TEST(DayNumbersTest, ClampToDayNumberStopsAtTheLimits)
{
    // The shift is done on an int64_t because 2^40 does not fit in 32 bits.
    EXPECT_EQ(ClampToDayNumber(int64_t{1} << 40), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ClampToDayNumber(-(int64_t{1} << 40)), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ClampToDayNumber(2451544), 2451544);
}

} // namespace
