#pragma once
// What the formula language's date functions take from the user's locale:
// month and day names, the AM and PM texts, and the week rules that the
// week constant 0 (lmUseSystem) stands for.
//
// Weekdays here are the language's: 1 = Sunday to 7 = Saturday; first weeks
// of the year 1 = the week of 1 January, 2 = the first with four days,
// 3 = the first full week.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <optional>
#include <string>

// A text datum of the locale (LocaleInfo.h); nothing when it has none.
std::optional<std::u16string> LocaleText(LCID locale, DWORD type);

// Month 1 to 12, full or abbreviated; nothing when the locale cannot say.
std::optional<std::u16string> LocaleMonthName(LCID locale, int32_t month, bool abbreviated);
// Day 1 = Monday to 7 = Sunday, as the platform counts them.
std::optional<std::u16string> LocaleDayName(LCID locale, int32_t mondayBasedDay, bool abbreviated);
// The day name of a day number.
std::optional<std::u16string> LocaleDayNameOf(LCID locale, int32_t dayNumber, bool abbreviated);
std::optional<std::u16string> LocaleAmText(LCID locale);
std::optional<std::u16string> LocalePmText(LCID locale);

// The locale's first day of the week, 1 to 7 (Sunday when it cannot say).
int32_t LocaleFirstDayOfWeek(LCID locale);
// The locale's first week of the year, 1 to 3 (the week of 1 January when
// it cannot say).
int32_t LocaleFirstWeekOfYear(LCID locale);

// A first-day-of-week argument: 0 takes the user locale's, 1 to 7 stand as
// they are; false for any other value.
bool ResolveFirstDayOfWeek(int32_t argument, int32_t& firstDay);
// A first-week-of-year argument: 0 takes the user locale's, 1 to 3 stand.
bool ResolveFirstWeekOfYear(int32_t argument, int32_t& firstWeek);
