#pragma once
// Our reading of date and time texts in a locale, for CDate, CTime,
// CDateTime and the Is... tests. What it accepts:
//
// - At most DateTextMaximumLength units. Spaces, tabs, commas and the date
//   separators "/", "-", "." separate the parts and may stand anywhere; ":"
//   (and the locale's time separator when it is none of those) joins the
//   parts of a time. Any other character fails.
// - Words, compared without regard to case in the locale (a trailing "."
//   ignored): the locale's month names, full or abbreviated, at most one;
//   its day names, which are passed over; its AM and PM texts and "AM",
//   "PM", "A", "P". Any other word fails.
// - A time: hours, ":" and minutes, optionally ":" and seconds, or a lone
//   hour followed by an AM or PM text ("5 PM"). With an AM or PM text (before
//   or after the time) the hour must be 1 to 12 ("12 AM" is midnight), else
//   0 to 23; minutes and seconds 0 to 59. At most one time; an AM or PM text
//   without a time fails.
// - A date from the other numbers (each of at most 9 digits) and the month
//   name, a number of 3 or more digits or above 31 being the year:
//     three numbers: year first when the first is the year, else in the
//       locale's order of day, month and year (its short date picture);
//     a month name and two numbers: the day and the year, by size, else in
//       the locale's order of day and year;
//     a month name and one number: the year (day 1) when it is one, else
//       the day in the current year;
//     two numbers: the year and month (day 1) when one is a year, else
//       month and day in the locale's order, in the current year.
//   Years of one or two digits are 1930 to 2029 (0 to 29 are 2000 to 2029).
//   The year must be 1 to 9999, the month 1 to 12, the day within the month.
// - At least a date or a time. Without a date the date is 30 December 1899,
//   without a time the time is midnight, as the platform's parser answers.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string_view>

constexpr size_t DateTextMaximumLength = 256;

struct ParsedDateText {
    int32_t date = -1; // day number
    int32_t time = -1; // seconds since midnight
    bool hasDate = false;
    bool hasTime = false;
};

// True with the date and time that `text` gives in `locale`.
bool ParseDateText(std::u16string_view text, LCID locale, ParsedDateText& result);
