/*
 * Adds intervals to dates and times, counts intervals between two of them, and extracts single
 * parts such as the quarter or the week. A DateTimePair holds a day number and the seconds since
 * midnight, and a negative member means that part is absent, which decides the path taken in each
 * function. Additions end in addMonths, addDays or a wrap within the day, and a date that would
 * leave the years 1 to 9999 is refused with the value unchanged. Weeks depend on the caller's
 * first day of the week and, for week numbers, on the rule for week 1.
 */
#include "formula/functions/datetime/DateIntervals.h"

#include "foundation/calendar/DayNumbers.h"
#include "platform/nls/Locale.h"
#include "platform/nls/StringComparison.h"

namespace {

struct IntervalCode {
    const char16_t* code;
    DateInterval interval;
};

// Minutes are "n" because "m" is taken by months. The order is free: whole codes are compared, so
// "y" does not match "yyyy" or "w" match "ww".
constexpr IntervalCode intervalCodes[] = {
    {u"yyyy", DateInterval::Year},    {u"q", DateInterval::Quarter}, {u"m", DateInterval::Month},
    {u"y", DateInterval::DayOfYear},  {u"d", DateInterval::Day},     {u"w", DateInterval::Weekday},
    {u"ww", DateInterval::Week},      {u"h", DateInterval::Hour},    {u"n", DateInterval::Minute},
    {u"s", DateInterval::Second},
};

constexpr int64_t SecondsPerDay = 86400;

// Division and remainder rounding toward minus infinity.
int64_t floorDivide(int64_t a, int64_t b)
{
    // C++ division truncates toward zero, so -1 / 12 is 0; the correction gives -1. It applies
    // only when there is a remainder and the signs differ.
    const int64_t quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

int64_t floorModulo(int64_t a, int64_t b)
{
    // For a positive `b` the result lies in 0 to b - 1, so -1 modulo 12 is 11. Months and times of
    // day rely on this when they move backward.
    return a - floorDivide(a, b) * b;
}

// Takes 64 bits so that a sum can be tested before it is narrowed to a 32-bit day number.
bool inFormulaRange(int64_t dayNumber)
{
    return dayNumber >= FirstFormulaDay() && dayNumber <= LastFormulaDay();
}

// The default stands for seconds; callers ask only for time intervals.
int64_t unitSeconds(DateInterval interval)
{
    switch (interval) {
    case DateInterval::Hour:
        return 3600;
    case DateInterval::Minute:
        return 60;
    default:
        return 1;
    }
}

// Counts past what any date in 1 to 9999 can use are cut here, so that the
// products below stay within 64 bits and still fail the range check.
int64_t boundedCount(int64_t count)
{
    // At the bound, hours give 3.6e15 seconds, well within 64 bits. Even as seconds the bound is
    // over 11 million days, more than the roughly 3.65 million days in the years 1 to 9999, so a
    // cut count cannot land on a valid date.
    constexpr int64_t bound = 1'000'000'000'000;
    return count < -bound ? -bound : count > bound ? bound : count;
}

bool addMonths(int64_t months, int32_t& dayNumber)
{
    const DateParts parts = DatePartsOf(dayNumber);
    // Months are counted in one running index with January as 0, so years carry by division. 31
    // January 2024 plus 1 gives 24289, which is year 2024, remainder 1, February.
    const int64_t index = static_cast<int64_t>(parts.year) * 12 + (parts.month - 1) + months;
    const int64_t year = floorDivide(index, 12);
    if (year < 1 || year > 9999)
        return false;
    const auto month = static_cast<uint16_t>(floorModulo(index, 12) + 1);
    const uint16_t length = CalendarMonthLength(static_cast<int16_t>(year), month);
    // A day the target month lacks becomes its last day: 31 January 2024 plus one month is 29
    // February 2024.
    const uint16_t day = parts.day > length ? length : parts.day;
    const int32_t moved = DateToDayNumber(static_cast<int16_t>(year), month, day);
    if (!inFormulaRange(moved))
        return false;
    dayNumber = moved;
    return true;
}

bool addDays(int64_t days, int32_t& dayNumber)
{
    const int64_t moved = dayNumber + days;
    if (!inFormulaRange(moved))
        return false;
    dayNumber = static_cast<int32_t>(moved);
    return true;
}

// Reduces each interval to months or days. Weekday moves by plain days like Day; it does not skip
// any day of the week.
bool addToDate(DateInterval interval, int64_t count, int32_t& dayNumber)
{
    switch (interval) {
    case DateInterval::Year:
        return addMonths(count * 12, dayNumber);
    case DateInterval::Quarter:
        return addMonths(count * 3, dayNumber);
    case DateInterval::Month:
        return addMonths(count, dayNumber);
    case DateInterval::Week:
        return addDays(count * 7, dayNumber);
    case DateInterval::DayOfYear:
    case DateInterval::Day:
    case DateInterval::Weekday:
        return addDays(count, dayNumber);
    // The division truncates toward zero: 36 hours move one day, 23 hours none, and -36 hours one
    // day back.
    default:
        // A time interval on a date without a time: whole days only.
        return addDays(count * unitSeconds(interval) / SecondsPerDay, dayNumber);
    }
}

// Steps back to the latest `firstDay` on or before the date. With weekday 1 and first day 2, (1 -
// 2 + 7) % 7 is 6 days back; the + 7 keeps the remainder from going negative.
int32_t startOfWeek(int32_t dayNumber, int32_t firstDay)
{
    return dayNumber - (DayOfWeek(dayNumber) - firstDay + 7) % 7;
}

// The calendar has no year 0, so the year before 1 is -1.
int16_t previousYear(int16_t year)
{
    return static_cast<int16_t>(year == 1 ? -1 : year - 1);
}

// The first day of week 1 of `year`.
int32_t firstDayOfWeekOne(int16_t year, int32_t firstDay, int32_t firstWeek)
{
    const int32_t january1 = DateToDayNumber(year, 1, 1);
    // How many days of 1 January's week fall in this year, 1 to 7: 7 when 1 January is itself the
    // first day of the week, 1 when it is the last.
    const int32_t daysToWeekEnd = (firstDay - DayOfWeek(january1) + 6) % 7 + 1;
    // Rule 2 wants a week with at least four days in the year, rule 3 a full week, and any other
    // value takes the week holding 1 January. With 5 days, rule 2 starts two days before 1 January
    // and rule 3 five days after it; with 3 days both start on 4 January.
    switch (firstWeek) {
    case 2:
        return daysToWeekEnd >= 4 ? january1 + daysToWeekEnd - 7 : january1 + daysToWeekEnd;
    case 3:
        return daysToWeekEnd == 7 ? january1 : january1 + daysToWeekEnd;
    default:
        return january1 + daysToWeekEnd - 7;
    }
}

} // namespace

bool FindDateInterval(std::u16string_view code, DateInterval& interval)
{
    for (const IntervalCode& entry : intervalCodes) {
        const std::u16string_view text(entry.code);
        // Both lengths are passed, so `code` need not end in a zero. `interval` is left alone when
        // no code matches.
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, code.data(), static_cast<int>(code.size()),
                           text.data(), static_cast<int>(text.size())) == CSTR_EQUAL) {
            interval = entry.interval;
            return true;
        }
    }
    return false;
}

bool IsTimeInterval(DateInterval interval)
{
    return interval == DateInterval::Hour || interval == DateInterval::Minute || interval == DateInterval::Second;
}

int32_t FirstFormulaDay()
{
    return DateToDayNumber(1, 1, 1);
}

int32_t LastFormulaDay()
{
    return DateToDayNumber(9999, 12, 31);
}

// False means the date would leave the formula range, and `value` is then unchanged. A date
// interval on a value without a date changes nothing and still counts as success.
bool AddDateInterval(DateInterval interval, int64_t count, DateTimePair& value)
{
    if (value.date < 0) {
        // Only the time of day moves, so any count is taken modulo a day.
        if (IsTimeInterval(interval) && value.time >= 0) {
            // The count is reduced before multiplying, which cannot change the time of day and
            // keeps the product small, so boundedCount is not needed on this path.
            const int64_t step = unitSeconds(interval) * floorModulo(count, SecondsPerDay);
            value.time = static_cast<int32_t>(floorModulo(value.time + step, SecondsPerDay));
        }
        return true;
    }
    count = boundedCount(count);
    if (!IsTimeInterval(interval) || value.time < 0)
        return addToDate(interval, count, value.date);
    // Whole days carry into the date, in either direction. 23:00 plus 2 hours is 90000 seconds,
    // the next day at 01:00; 01:00 less 2 hours is -3600, the day before at 23:00.
    const int64_t seconds = value.time + unitSeconds(interval) * count;
    // Moved in a local copy, so that date and time change together or not at all.
    int32_t date = value.date;
    if (!addDays(floorDivide(seconds, SecondsPerDay), date))
        return false;
    value.date = date;
    value.time = static_cast<int32_t>(floorModulo(seconds, SecondsPerDay));
    return true;
}

bool AddDateIntervalToDay(DateInterval interval, int64_t count, int32_t& dayNumber)
{
    // The absent time, -1, makes hours, minutes and seconds count as whole days. `dayNumber` must
    // not be negative, which would mean no date.
    DateTimePair value{dayNumber, -1};
    if (!AddDateInterval(interval, count, value))
        return false;
    dayNumber = value.date;
    return true;
}

// Counts boundaries crossed rather than full intervals, except for Weekday: 31 December to 1
// January is one year. The result is negative when `to` is earlier.
int64_t DateIntervalDifference(DateInterval interval, const DateTimePair& from, const DateTimePair& to,
                               int32_t firstDay)
{
    const bool datesPresent = from.date >= 0 && to.date >= 0;
    // Without two dates, a count is possible only for a time interval when both dates are absent;
    // one date against none gives 0.
    if (!datesPresent && (!IsTimeInterval(interval) || from.date >= 0 || to.date >= 0))
        return 0;
    const int64_t days = datesPresent ? static_cast<int64_t>(to.date) - from.date : 0;
    if (IsTimeInterval(interval)) {
        const int64_t unit = unitSeconds(interval);
        const bool timesPresent = from.time >= 0 && to.time >= 0;
        // Two dates without times differ by whole days in the unit asked for; a time on one side
        // only gives 0.
        if (!timesPresent)
            return from.time < 0 && to.time < 0 ? days * (SecondsPerDay / unit) : 0;
        // Each time is cut to its unit before subtracting, so 10:59 to 11:01 is one hour: 11 - 10.
        return days * (SecondsPerDay / unit) + to.time / unit - from.time / unit;
    }
    const DateParts a = DatePartsOf(from.date);
    const DateParts b = DatePartsOf(to.date);
    switch (interval) {
    case DateInterval::Year:
        return b.year - a.year;
    case DateInterval::Quarter:
        return static_cast<int64_t>(b.year - a.year) * 4 + (b.month - 1) / 3 - (a.month - 1) / 3;
    case DateInterval::Month:
        return static_cast<int64_t>(b.year - a.year) * 12 + b.month - a.month;
    case DateInterval::Weekday:
        // Weekday counts full spans of seven days, so 6 days give 0. Week below counts the week
        // starts crossed, so the same 6 days can give 1.
        return days / 7;
    case DateInterval::Week:
        return (static_cast<int64_t>(startOfWeek(to.date, firstDay)) - startOfWeek(from.date, firstDay)) / 7;
    default:
        return days;
    }
}

// Returns 0 when the part asked for is absent from the value. `firstDay` matters for Weekday and
// Week, `firstWeek` for Week alone.
int32_t DateIntervalPart(DateInterval interval, const DateTimePair& value, int32_t firstDay, int32_t firstWeek)
{
    if (IsTimeInterval(interval)) {
        if (value.time < 0)
            return 0;
        switch (interval) {
        case DateInterval::Hour:
            return value.time / 3600;
        case DateInterval::Minute:
            return value.time / 60 % 60;
        default:
            return value.time % 60;
        }
    }
    if (value.date < 0)
        return 0;
    const DateParts parts = DatePartsOf(value.date);
    switch (interval) {
    case DateInterval::Year:
        return parts.year;
    case DateInterval::Quarter:
        return (parts.month - 1) / 3 + 1;
    case DateInterval::Month:
        return parts.month;
    case DateInterval::DayOfYear:
        return value.date - DateToDayNumber(parts.year, 1, 1) + 1;
    case DateInterval::Day:
        return parts.day;
    case DateInterval::Weekday:
        // Position within the week, 1 to 7, counted from `firstDay`: weekday 1 with first day 2 is
        // 7.
        return (DayOfWeek(value.date) - firstDay + 7) % 7 + 1;
    default:
        return WeekOfYear(value.date, firstDay, firstWeek);
    }
}

int32_t WeekOfYear(int32_t dayNumber, int32_t firstDay, int32_t firstWeek)
{
    const int16_t year = DatePartsOf(dayNumber).year;
    int32_t start = firstDayOfWeekOne(year, firstDay, firstWeek);
    // Early January days before week 1 belong to the last week of the year before, so they are
    // counted from that year's start. Late December days keep the count of their own year and are
    // not moved to week 1 of the next.
    if (dayNumber < start)
        start = firstDayOfWeekOne(previousYear(year), firstDay, firstWeek);
    return (dayNumber - start) / 7 + 1;
}
