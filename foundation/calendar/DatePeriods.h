#pragma once
// The periods that group conditions group by, as period indexes of a day
// number or a time of day, their first and last members, and comparisons of
// dates, times and date-times by period. Two values lie in the same period
// exactly when their indexes are equal.
#include <cstdint>

namespace DateGranularity {
inline constexpr int32_t Day = 0;
inline constexpr int32_t Week = 1;
inline constexpr int32_t TwoWeeks = 2;
inline constexpr int32_t HalfMonth = 3;
inline constexpr int32_t Month = 4;
inline constexpr int32_t Quarter = 5;
inline constexpr int32_t HalfYear = 6;
inline constexpr int32_t Year = 7;
} // namespace DateGranularity

namespace TimeGranularity {
inline constexpr int32_t Second = 0;
inline constexpr int32_t Minute = 1;
inline constexpr int32_t Hour = 2;
inline constexpr int32_t AmPm = 3;
} // namespace TimeGranularity

// Date-time comparison codes 0 to 7 are the date granularities; this code
// plus a time granularity compares the days exactly, then the times.
inline constexpr int32_t DateTimeComparisonTimeCodes = 8;

// Weeks start on Sunday: (dayNumber + 2) div 7. This and the two-week index
// round down, so that before day 0 too each week has seven days.
int32_t GetWeekIndex(int32_t dayNumber);
// (dayNumber + 2) div 14; the day's position in its block is
// (dayNumber + 2) mod 14 + 1 (GetTwoWeekPosition).
int32_t GetTwoWeekIndex(int32_t dayNumber);
int32_t GetTwoWeekPosition(int32_t dayNumber);
// (year * 12 + month) * 2 - 2, plus 1 after the 15th.
int32_t GetHalfMonthIndex(int32_t dayNumber);
// year * 12 + month - 1.
int32_t GetMonthIndex(int32_t dayNumber);
// year * 4 + the quarter 0 to 3.
int32_t GetQuarterIndex(int32_t dayNumber);
// year * 2, plus 1 from July on.
int32_t GetHalfYearIndex(int32_t dayNumber);

// The first and last day of the period of `dateGranularity` that holds the
// day; -1 and -1 for an unknown granularity.
void GetDatePeriod(int32_t dayNumber, int32_t dateGranularity, int32_t& firstDay, int32_t& lastDay);
// The first and last second of the period of `timeGranularity` that holds
// the time (AM is 0:00:00 to 11:59:59); the time itself for an unknown one.
void GetTimePeriod(int32_t seconds, int32_t timeGranularity, int32_t& first, int32_t& last);

// The period index of the day (or the time) by the granularity, the
// number that the comparisons below compare; false for an unknown one.
bool GetDatePeriodIndex(int32_t dayNumber, int32_t dateGranularity, int32_t& index);
bool GetTimePeriodIndex(int32_t seconds, int32_t timeGranularity, int32_t& index);

// -1, 0 or 1 as the periods of a and b compare; 0 for an unknown granularity.
int32_t CompareDates(int32_t a, int32_t b, int32_t dateGranularity);
int32_t CompareTimes(int32_t a, int32_t b, int32_t timeGranularity);
// Codes 0 to 7 compare the days by that date granularity; codes 8 to 11 the
// days exactly and, when they are equal, the times by time granularity
// code - 8; 0 for any other code.
int32_t CompareDateTimes(int32_t dateA, int32_t timeA, int32_t dateB, int32_t timeB, int32_t code);
