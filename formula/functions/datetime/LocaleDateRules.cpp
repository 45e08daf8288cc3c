/*
 * Reads names and week rules from the platform's locale data and turns them into the formula
 * language's own numbering. Two helpers make the platform calls, one for texts and one for
 * numbers, and both answer with nothing on failure. The name functions pass that on to their
 * callers, while the week rules fall back to a default. The two Resolve functions sit on top and
 * consult the user's locale only when the argument is 0.
 */
#include "formula/functions/datetime/LocaleDateRules.h"

#include "foundation/calendar/DayNumbers.h"
#include "platform/nls/Locale.h"
#include "platform/nls/LocaleInfo.h"

#include <cstring>

namespace {

std::optional<DWORD> localeNumber(LCID locale, LCTYPE type)
{
    // With LOCALE_RETURN_NUMBER the platform writes a binary DWORD into the text buffer and counts
    // its size in characters, so two 16-bit characters hold it and 2 is the result on success.
    WCHAR buffer[2] = {};
    if (GetLocaleInfoW(locale, type | LOCALE_RETURN_NUMBER, buffer, 2) != 2)
        return std::nullopt;
    DWORD number = 0;
    std::memcpy(&number, buffer, sizeof number);
    return number;
}

} // namespace

std::optional<std::u16string> LocaleText(LCID locale, DWORD type)
{
    // The first call only asks for the length, which includes the terminating null: "May" needs 4.
    // The null is popped at the end, leaving 3 characters.
    const int needed = GetLocaleInfoW(locale, type, nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    std::u16string text(static_cast<size_t>(needed), u'\0');
    if (GetLocaleInfoW(locale, type, text.data(), needed) != needed)
        return std::nullopt;
    text.pop_back();
    return text;
}

std::optional<std::u16string> LocaleMonthName(LCID locale, int32_t month, bool abbreviated)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    // The platform's twelve month constants are consecutive, so month 3 is the first one plus 2.
    // The day names below work the same way.
    const LCTYPE first = abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1;
    return LocaleText(locale, first + static_cast<LCTYPE>(month - 1));
}

std::optional<std::u16string> LocaleDayName(LCID locale, int32_t mondayBasedDay, bool abbreviated)
{
    if (mondayBasedDay < 1 || mondayBasedDay > 7)
        return std::nullopt;
    const LCTYPE first = abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1;
    return LocaleText(locale, first + static_cast<LCTYPE>(mondayBasedDay - 1));
}

std::optional<std::u16string> LocaleDayNameOf(LCID locale, int32_t dayNumber, bool abbreviated)
{
    // Sunday (1) is the platform's day 7, Monday (2) its day 1.
    return LocaleDayName(locale, (DayOfWeek(dayNumber) + 5) % 7 + 1, abbreviated);
}

std::optional<std::u16string> LocaleAmText(LCID locale)
{
    return LocaleText(locale, LOCALE_S1159);
}

std::optional<std::u16string> LocalePmText(LCID locale)
{
    return LocaleText(locale, LOCALE_S2359);
}

int32_t LocaleFirstDayOfWeek(LCID locale)
{
    // The platform counts 0 = Monday to 6 = Sunday.
    const std::optional<DWORD> day = localeNumber(locale, LOCALE_IFIRSTDAYOFWEEK);
    if (!day || *day > 6)
        return 1;
    // Shifts and wraps the platform's day: Monday 0 gives 2, Saturday 5 gives 7, Sunday 6 gives 1.
    return static_cast<int32_t>((*day + 1) % 7 + 1);
}

int32_t LocaleFirstWeekOfYear(LCID locale)
{
    // The platform's 0 is the week of 1 January, 1 the first full week, 2
    // the first week with four days.
    const std::optional<DWORD> week = localeNumber(locale, LOCALE_IFIRSTWEEKOFYEAR);
    if (!week)
        return 1;
    // The two numberings run in opposite directions, so 1 and 2 are mapped one by one; 0 and any
    // unexpected value become 1.
    switch (*week) {
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 1;
    }
}

bool ResolveFirstDayOfWeek(int32_t argument, int32_t& firstDay)
{
    // `firstDay` is left as it was when the argument is refused.
    if (argument < 0 || argument > 7)
        return false;
    firstDay = argument == 0 ? LocaleFirstDayOfWeek(LOCALE_USER_DEFAULT) : argument;
    return true;
}

bool ResolveFirstWeekOfYear(int32_t argument, int32_t& firstWeek)
{
    if (argument < 0 || argument > 3)
        return false;
    firstWeek = argument == 0 ? LocaleFirstWeekOfYear(LOCALE_USER_DEFAULT) : argument;
    return true;
}
