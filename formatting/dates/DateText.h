#pragma once
// Date, time and date-time values as the text of a field, by the options of
// their sub-formats. Calendars 1, 2 and 9 to 12 are Gregorian kinds whose
// parts are made here; the others take each part from the system's date
// pictures in their calendar (platform/nls/CalendarDateText.h) and fall back
// to the Gregorian rule for a part the system cannot make. Names come from
// the locale of the calendar: the user's for calendar 1, else a fixed one
// (1033 for 2 and 11, 17 for 3, 1028 for 4, 1042 for 5, 1025 for 6 and 10,
// 30 for 7, 13 for 8, 1036 for 9 and 12).
#include "formatting/dates/DateTextSystem.h"

#include <cstdint>
#include <string>

class RDDateFieldFormatInstance;
class RDDateTimeFieldFormatInstance;
class RDTimeFieldFormatInstance;

// The day of week counted from Monday (1) to Sunday (7), as the locale's
// day names are numbered, from the foundation's count from Sunday (1) to
// Saturday (7); 0 for a number outside 1 to 7.
int32_t MondayFirstWeekday(int32_t sundayFirstWeekday);

// The null value of a date or a time word.
constexpr uint32_t NullDateTimeWord = 0xFFFFFFFF;

// The date of `dayNumber`: the day of week with its brackets and separator
// before or after, the prefix text, year, month and day in the format's
// order with the two separators where both neighbours are shown, the
// suffix text. The null date is the empty text. 0, or 30018 when an option
// is outside its table or the locale has no name asked for (the text then
// holds what was made).
[[nodiscard]] uint32_t FormatDateText(uint32_t dayNumber, const RDDateFieldFormatInstance& format,
                                      const DateTextSystem& system, std::u16string& text);

// The time of `seconds`: hour, minute and second by their types (two
// digits, two characters padded with a space, none), the separators where
// both neighbours are shown, and on the 12-hour clock the AM or PM text
// before or after. The null time is the empty text; times never fail.
std::u16string FormatTimeText(uint32_t seconds, const RDTimeFieldFormatInstance& format);

// The date and the time in the date-time format's order, the separator
// between them when both are shown; a null word shows nothing of its part.
// The date's status.
[[nodiscard]] uint32_t FormatDateTimeText(uint32_t dayNumber, uint32_t seconds,
                                          const RDDateFieldFormatInstance& dateFormat,
                                          const RDTimeFieldFormatInstance& timeFormat,
                                          const RDDateTimeFieldFormatInstance& dateTimeFormat,
                                          const DateTextSystem& system, std::u16string& text);
