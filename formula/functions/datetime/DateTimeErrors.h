#pragma once
// The formula error ids the date and time functions raise.
#include <cstdint>

namespace DateTimeError {
constexpr uint32_t YearOutOfRange = 29315;     // "Dates must be between year 1 and year 9999."
constexpr uint32_t MonthOutOfRange = 29316;
constexpr uint32_t DayOutOfRange = 29317;
constexpr uint32_t DayCountOutOfRange = 29318; // "The number of days is out of range."
constexpr uint32_t HourOutOfRange = 29334;
constexpr uint32_t MinutesOutOfRange = 29335;
constexpr uint32_t SecondsOutOfRange = 29336;
constexpr uint32_t BadDateText = 29338;        // "Bad date format string."
constexpr uint32_t BadTimeText = 29339;
constexpr uint32_t BadDateTimeText = 29340;
constexpr uint32_t NoBusinessCalendar = 29346;
constexpr uint32_t BusinessCalendarFailed = 29347;
constexpr uint32_t OutsideBusinessCalendar = 29348;
// A formula asking for the print date or time outside a report.
constexpr uint32_t NoPrintDate = 29370;
} // namespace DateTimeError
