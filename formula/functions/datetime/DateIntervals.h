#pragma once
// The interval arithmetic of DateAdd, DateDiff and DatePart, on date-times
// whose parts may be absent (-1): a day number and seconds since midnight.
// Weekdays are 1 = Sunday to 7 = Saturday; `firstDay` is the first day of
// the week (1 to 7), `firstWeek` the first week of the year (1 the week of
// 1 January, 2 the first with four days, 3 the first full week).
#include "foundation/calendar/DateTimeArithmetic.h"

#include <cstdint>
#include <string_view>

enum class DateInterval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// The interval of a code ("yyyy", "q", "m", "y", "d", "w", "ww", "h", "n",
// "s"), compared without regard to case in the user's locale; false for
// another text.
bool FindDateInterval(std::u16string_view code, DateInterval& interval);
bool IsTimeInterval(DateInterval interval);

// The first and last day numbers the date functions accept: 1 January of
// year 1 and 31 December 9999.
int32_t FirstFormulaDay();
int32_t LastFormulaDay();

// Adds `count` intervals. With a date: years and months keep the day,
// clamped to the new month's length; days and weeks move the date; hours,
// minutes and seconds move the time and carry whole days into the date (with
// no time they move only the date, by whole days toward zero). With no date
// the date intervals change nothing and the time ones wrap the time round
// midnight. False, `value` unchanged, when the year would leave 1 to 9999.
bool AddDateInterval(DateInterval interval, int64_t count, DateTimePair& value);

// The same for a date alone, as the coupon-date functions need it.
bool AddDateIntervalToDay(DateInterval interval, int64_t count, int32_t& dayNumber);

// The count of intervals from `from` to `to` (positive when `to` is later),
// in 64 bits so that seconds over long spans do not wrap. 0 when a date is
// absent for a date interval, or when exactly one of the parts a time
// interval needs is absent.
int64_t DateIntervalDifference(DateInterval interval, const DateTimePair& from, const DateTimePair& to,
                               int32_t firstDay);

// One part of a date-time; 0 when the part it is taken from is absent.
int32_t DateIntervalPart(DateInterval interval, const DateTimePair& value, int32_t firstDay, int32_t firstWeek);

// The week of the year of a day number: week 1 starts as `firstWeek` says,
// and a day before that start counts in the last week of the year before.
int32_t WeekOfYear(int32_t dayNumber, int32_t firstDay, int32_t firstWeek);
