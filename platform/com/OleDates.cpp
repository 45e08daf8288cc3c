/*
 * Turns calendar fields into a DATE and back through one shared scale, days since 1 January 1970,
 * with dayZero shifting between that scale and DATE's own zero. On the way in, the fields are
 * checked before any arithmetic; on the way out, the range is checked before the conversion and
 * again after rounding. The caller's result is written only on success.
 */
#include "platform/com/OleDates.h"

#include <cmath>

namespace {

// Days since 1 January 1970 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years run from March, so the leap day comes last and one formula gives the month starts:
    // April, index 1, begins at (153 + 2) / 5 = day 31.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this
    // gives (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

bool isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int64_t year, int64_t month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

const int64_t dayZero = daysFromCivil(1899, 12, 30);

} // namespace

BOOL SystemTimeToVariantTime(const SYSTEMTIME* systemTime, DATE* date)
{
    if (!systemTime || !date)
        return FALSE;
    const SYSTEMTIME& t = *systemTime;
    // The month is checked before daysInMonth uses it as an index.
    if (t.wYear < 100 || t.wYear > 9999 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1
        || t.wDay > daysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59)
        return FALSE;
    const double days = static_cast<double>(daysFromCivil(t.wYear, t.wMonth, t.wDay) - dayZero);
    // Before dayZero the time is subtracted: 28 December 1899 18:00 is -2 - 0.75 = -2.75.
    const double time = (t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond) / 86400.0;
    *date = days >= 0 ? days + time : days - time;
    return TRUE;
}

BOOL VariantTimeToSystemTime(DATE date, SYSTEMTIME* systemTime)
{
    // Written as a negated test so that NaN fails too and never reaches the integer cast.
    if (!systemTime || !(date > OleDateLowerLimit && date < OleDateUpperLimit))
        return FALSE;
    double whole = std::trunc(date);
    auto days = static_cast<int64_t>(whole);
    auto seconds = static_cast<int64_t>(std::llround(std::fabs(date - whole) * 86400.0));
    if (seconds >= 86400) {
        // Rounded up to the next midnight, whichever way the day counts.
        seconds -= 86400;
        ++days;
    }
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    civilFromDays(days + dayZero, year, month, day);
    // Rounding can pass the upper end: 2958465.999999 becomes midnight of 1 January 10000.
    if (year < 100 || year > 9999)
        return FALSE;
    SYSTEMTIME& t = *systemTime;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    // 1 January 1970 was a Thursday.
    t.wDayOfWeek = static_cast<WORD>((((days + dayZero) % 7 + 7) % 7 + 4) % 7);
    t.wHour = static_cast<WORD>(seconds / 3600);
    t.wMinute = static_cast<WORD>(seconds / 60 % 60);
    t.wSecond = static_cast<WORD>(seconds % 60);
    t.wMilliseconds = 0;
    return TRUE;
}
