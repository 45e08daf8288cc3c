#pragma once
// A date written by a date picture in one of a locale's calendars, the
// layer's form of GetDateFormatW with DATE_USE_ALT_CALENDAR. The other
// calendars are ICU's; the Korean Tangun era is the Gregorian calendar with
// the years counted from 2333 BC.
#include "platform/nls/Calendars.h"
#include "platform/nls/LocaleInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

constexpr DWORD DATE_USE_ALT_CALENDAR = 0x00000004;

// The Gregorian calendar and its localised kinds: 1, 2 and 9 to 12.
bool IsGregorianCalendarKind(CALID calendar);

// The calendar a picture is written in: with DATE_USE_ALT_CALENDAR the
// locale's first calendar that is not a Gregorian kind (the Japanese one for
// 1041), else, as without the flag, the Gregorian calendar. 0 for a locale
// that neither the locale table nor ICU knows.
CALID DatePictureCalendar(LCID locale, DWORD flags);

// The Gregorian date `year` (negative before Christ), `month`, `day` by
// `picture`: "d" and "dd" the day, "ddd" and "dddd" the short and long day
// of the week, "M" to "MMMM" the month as a number (with a leading zero) or
// its short or long name, "y" the year without century or, in a calendar
// counted in eras, the year of the era; "yy" the same with two digits,
// "yyyy" the whole year; "g" and "gg" the short era name, "ggg" and more
// the long one; text in apostrophes (two for one) and every other
// character as it stands. Numbers use the digits 0 to 9. Only the flag
// DATE_USE_ALT_CALENDAR is allowed. False, with the last error set, for
// another flag (ERROR_INVALID_FLAGS), an unknown locale or an impossible
// date (87).
bool GetCalendarDateText(LCID locale, DWORD flags, int16_t year, uint16_t month, uint16_t day,
                         std::u16string_view picture, std::u16string& text);
