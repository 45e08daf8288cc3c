/*
 * Maps a day number or a second of the day to the index of the period that holds it, and finds
 * that period's first and last member. Weeks and two-week blocks are plain arithmetic on the day
 * number, while the longer periods go through the calendar date. The comparisons look up an index
 * function by granularity code in one of two tables and compare the two results, so values in one
 * period count as equal. Date-time codes first pick between comparing by date period and comparing
 * exact days followed by times.
 */
#include "foundation/calendar/DatePeriods.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// C++ division cuts towards zero, which would put the days on both sides of zero into one
// oversized block. For -1 and 7 the quotient is 0 and the remainder -1, so the result becomes -1.
// The divisor must be positive.
int64_t floorDivide(int64_t value, int64_t divisor)
{
    int64_t quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

// The sum is made in 64 bits because adding 2 to the largest day number would overflow 32.
int64_t weekBlockIndex(int32_t dayNumber, int64_t blockDays)
{
    return floorDivide(static_cast<int64_t>(dayNumber) + 2, blockDays);
}

// The day is its own period; the function exists so that the table has an entry for code 0.
int32_t dayIndex(int32_t dayNumber)
{
    return dayNumber;
}

int32_t yearIndex(int32_t dayNumber)
{
    return DatePartsOf(dayNumber).year;
}

using DateIndex = int32_t (*)(int32_t dayNumber);
// By date granularity code.
constexpr DateIndex dateIndexes[] = {dayIndex,        GetWeekIndex,    GetTwoWeekIndex,   GetHalfMonthIndex,
                                     GetMonthIndex,   GetQuarterIndex, GetHalfYearIndex,  yearIndex};

int32_t secondIndex(int32_t seconds)
{
    return seconds;
}

int32_t minuteIndex(int32_t seconds)
{
    return GetMinuteCountOfTime(seconds);
}

int32_t amPmIndex(int32_t seconds)
{
    return IsPMTime(seconds) ? 1 : 0;
}

using TimeIndex = int32_t (*)(int32_t seconds);
// By time granularity code.
constexpr TimeIndex timeIndexes[] = {secondIndex, minuteIndex, GetHourOfTime, amPmIndex};

int32_t compareIndexes(int32_t a, int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The end is worked out in 64 bits before clamping, so a block that reaches past the 32-bit range
// is cut short at the limit and does not wrap round.
void blockPeriod(int64_t firstDay, int64_t days, int32_t& first, int32_t& last)
{
    first = ClampToDayNumber(firstDay);
    last = ClampToDayNumber(firstDay + days - 1);
}

// Months from..to of one year; the last month's length is the calendar's, so
// Julian leap years and October 1582 come out right.
void monthsPeriod(int16_t year, uint16_t fromMonth, uint16_t toMonth, int32_t& first, int32_t& last)
{
    first = DateToDayNumber(year, fromMonth, 1);
    last = DateToDayNumber(year, toMonth, CalendarMonthLength(year, toMonth));
}

void secondsPeriod(int64_t firstSecond, int64_t seconds, int32_t& first, int32_t& last)
{
    first = static_cast<int32_t>(firstSecond);
    last = static_cast<int32_t>(std::min<int64_t>(firstSecond + seconds - 1, std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t GetWeekIndex(int32_t dayNumber)
{
    return static_cast<int32_t>(weekBlockIndex(dayNumber, 7));
}

int32_t GetTwoWeekIndex(int32_t dayNumber)
{
    return static_cast<int32_t>(weekBlockIndex(dayNumber, 14));
}

int32_t GetTwoWeekPosition(int32_t dayNumber)
{
    // Taking away the start of the block leaves 0 to 13, also for negative days because the block
    // index rounds down. Day 0 gives 2 - 0 + 1 = 3, day -3 gives -1 + 14 + 1 = 14.
    return static_cast<int32_t>(static_cast<int64_t>(dayNumber) + 2 - weekBlockIndex(dayNumber, 14) * 14) + 1;
}

int32_t GetHalfMonthIndex(int32_t dayNumber)
{
    DateParts parts = DatePartsOf(dayNumber);
    // Each month takes two consecutive numbers: January 2024 gives 48576 up to the 15th and 48577
    // after it, and February starts at 48578.
    return (parts.year * 12 + parts.month) * 2 - 2 + (parts.day > 15 ? 1 : 0);
}

int32_t GetMonthIndex(int32_t dayNumber)
{
    DateParts parts = DatePartsOf(dayNumber);
    // There is no year 0, so the index jumps from -1 for December of the year -1 to 12 for January
    // of the year 1. Order and equality hold across the gap, but a difference of indexes there is
    // not a count of months.
    return parts.year * 12 + parts.month - 1;
}

int32_t GetQuarterIndex(int32_t dayNumber)
{
    DateParts parts = DatePartsOf(dayNumber);
    // Each comparison that holds adds 1, so August passes two of them and is quarter 2 counted
    // from 0.
    return parts.year * 4 + (parts.month > 3) + (parts.month > 6) + (parts.month > 9);
}

int32_t GetHalfYearIndex(int32_t dayNumber)
{
    DateParts parts = DatePartsOf(dayNumber);
    return parts.year * 2 + (parts.month > 6);
}

void GetDatePeriod(int32_t dayNumber, int32_t dateGranularity, int32_t& firstDay, int32_t& lastDay)
{
    if (dateGranularity == DateGranularity::Day) {
        firstDay = dayNumber;
        lastDay = dayNumber;
        return;
    }
    if (dateGranularity == DateGranularity::Week) {
        // Undoes the index: block n starts at day n * 7 - 2. Day 0 lies in block 0, which runs
        // from -2 to 4.
        blockPeriod(weekBlockIndex(dayNumber, 7) * 7 - 2, 7, firstDay, lastDay);
        return;
    }
    if (dateGranularity == DateGranularity::TwoWeeks) {
        blockPeriod(weekBlockIndex(dayNumber, 14) * 14 - 2, 14, firstDay, lastDay);
        return;
    }
    // Unknown codes must be turned away here, because the default branch of the switch below
    // treats what is left as a year.
    if (dateGranularity < DateGranularity::HalfMonth || dateGranularity > DateGranularity::Year) {
        firstDay = -1;
        lastDay = -1;
        return;
    }
    DateParts parts = DatePartsOf(dayNumber);
    switch (dateGranularity) {
    case DateGranularity::HalfMonth:
        if (parts.day <= 15) {
            firstDay = DateToDayNumber(parts.year, parts.month, 1);
            lastDay = DateToDayNumber(parts.year, parts.month, 15);
        } else {
            firstDay = DateToDayNumber(parts.year, parts.month, 16);
            lastDay = DateToDayNumber(parts.year, parts.month, CalendarMonthLength(parts.year, parts.month));
        }
        break;
    case DateGranularity::Month:
        monthsPeriod(parts.year, parts.month, parts.month, firstDay, lastDay);
        break;
    case DateGranularity::Quarter: {
        // The integer division drops the position within the quarter: for August, 7 / 3 * 3 + 1
        // gives 7, so the range is July to September.
        auto firstMonth = static_cast<uint16_t>((parts.month - 1) / 3 * 3 + 1);
        monthsPeriod(parts.year, firstMonth, static_cast<uint16_t>(firstMonth + 2), firstDay, lastDay);
        break;
    }
    case DateGranularity::HalfYear:
        if (parts.month <= 6)
            monthsPeriod(parts.year, 1, 6, firstDay, lastDay);
        else
            monthsPeriod(parts.year, 7, 12, firstDay, lastDay);
        break;
    default:
        monthsPeriod(parts.year, 1, 12, firstDay, lastDay);
        break;
    }
}

void GetTimePeriod(int32_t seconds, int32_t timeGranularity, int32_t& first, int32_t& last)
{
    switch (timeGranularity) {
    case TimeGranularity::Minute:
        // Cuts to the start of the minute: 3725 gives 62 * 60 = 3720, and the period ends at 3779.
        secondsPeriod(static_cast<int64_t>(seconds / 60) * 60, 60, first, last);
        return;
    case TimeGranularity::Hour:
        secondsPeriod(static_cast<int64_t>(seconds / 3600) * 3600, 3600, first, last);
        return;
    case TimeGranularity::AmPm:
        secondsPeriod(IsPMTime(seconds) ? 43200 : 0, 43200, first, last);
        return;
    default:
        first = seconds;
        last = seconds;
        return;
    }
}

bool GetDatePeriodIndex(int32_t dayNumber, int32_t dateGranularity, int32_t& index)
{
    // On false `index` keeps the value it had. The bound comes from the table, so its entries have
    // to stay in the order of the granularity constants.
    if (dateGranularity < 0 || dateGranularity >= static_cast<int32_t>(std::size(dateIndexes)))
        return false;
    index = dateIndexes[dateGranularity](dayNumber);
    return true;
}

bool GetTimePeriodIndex(int32_t seconds, int32_t timeGranularity, int32_t& index)
{
    if (timeGranularity < 0 || timeGranularity >= static_cast<int32_t>(std::size(timeIndexes)))
        return false;
    index = timeIndexes[timeGranularity](seconds);
    return true;
}

int32_t CompareDates(int32_t a, int32_t b, int32_t dateGranularity)
{
    int32_t first = 0;
    int32_t second = 0;
    if (!GetDatePeriodIndex(a, dateGranularity, first) || !GetDatePeriodIndex(b, dateGranularity, second))
        return 0;
    // Only the order of the indexes counts: with Month, the 1st and the 31st of one January
    // compare as 0.
    return compareIndexes(first, second);
}

int32_t CompareTimes(int32_t a, int32_t b, int32_t timeGranularity)
{
    int32_t first = 0;
    int32_t second = 0;
    if (!GetTimePeriodIndex(a, timeGranularity, first) || !GetTimePeriodIndex(b, timeGranularity, second))
        return 0;
    return compareIndexes(first, second);
}

int32_t CompareDateTimes(int32_t dateA, int32_t timeA, int32_t dateB, int32_t timeB, int32_t code)
{
    if (code < 0)
        return 0;
    if (code < DateTimeComparisonTimeCodes)
        return CompareDates(dateA, dateB, code);
    // Code 9 becomes time granularity 1, so 10:15:05 and 10:15:50 on the same day compare as
    // equal.
    int32_t timeGranularity = code - DateTimeComparisonTimeCodes;
    // Tested before the days are compared, so that an unknown code gives 0 even for different
    // days.
    if (timeGranularity >= static_cast<int32_t>(std::size(timeIndexes)))
        return 0;
    int32_t days = CompareDates(dateA, dateB, DateGranularity::Day);
    return days != 0 ? days : CompareTimes(timeA, timeB, timeGranularity);
}
