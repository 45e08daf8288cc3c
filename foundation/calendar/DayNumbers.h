#pragma once
// Dates are day numbers: a signed count of days in which day 0 is 1 January
// 4713 BC. The calendar is the Julian one up to 4 October 1582 and the
// Gregorian one from the next day, 15 October 1582. There is no year 0: 1 BC
// is year -1, and before 1582 a year is a leap year when its number as
// written here is divisible by 4 (-4, -8 ... but not -1). From 1 AD on the
// day number is the Julian day number minus 1. -1 stands for no date.
#include <cstdint>

// The day number of a date; -1 for a year before -4713 or the year 0, a
// month outside 1 to 12, or a day of 0 or past CalendarMonthLength. The ten
// days 5 to 14 October 1582 pass (only the month's length is checked) and
// get the numbers of 15 to 24 October 1582.
int32_t DateToDayNumber(int16_t year, uint16_t month, uint16_t day);

// The date of a day number; the inverse of DateToDayNumber for the day
// numbers of the years -4713 to 32767. Other day numbers still give some
// date (-1 gives 31 December 4714 BC), never a failure.
void DayNumberToDate(int32_t dayNumber, int16_t& year, uint16_t& month, uint16_t& day);

// A date as year, month 1 to 12 and day, as DayNumberToDate gives it.
struct DateParts {
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
};
DateParts DatePartsOf(int32_t dayNumber);

// Today from the engine clock (EngineClock).
int32_t GetCurrentDateNumber();
void GetLocalDateParts(int16_t& year, uint16_t& month, uint16_t& day);

// 1 = Sunday to 7 = Saturday: (dayNumber + 2) mod 7 + 1, always in 1 to 7.
int32_t DayOfWeek(int32_t dayNumber);

// The Gregorian rule for every year: divisible by 4 and not by 100, or by 400.
bool IsLeapYear(int16_t year);
// 366 for a leap year (IsLeapYear), else 365.
int16_t DaysInYear(int16_t year);
// The length of month 0 = January to 11 = December, February having 29 days
// when IsLeapYear; 0 for another month.
int16_t DaysInMonth(int16_t year, int16_t month);

// The length of month 1 to 12 as DateToDayNumber checks it: February has 29
// days in the Julian leap years before 1582 and in the Gregorian ones from
// 1582 on. 0 for another month.
uint16_t CalendarMonthLength(int16_t year, uint16_t month);

// Day arithmetic that leaves the 32-bit range stops at its ends rather than
// wrapping round.
int32_t ClampToDayNumber(int64_t dayNumber);
