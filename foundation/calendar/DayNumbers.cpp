#include "foundation/calendar/DayNumbers.h"

#include "foundation/calendar/EngineClock.h"

#include <algorithm>
#include <limits>

// The conversions are the classic truncating formulas with 365.25, 30.6001,
// 36524.25 and 122.1, done in exact integer arithmetic: trunc(365.25 y) is
// (1461 y) / 4, trunc(30.6001 m) is (306001 m) / 10000, and the divisions of
// the inverse are scaled by 4 and by 100 the same way. None of the quotients
// can fall so close to a whole number that floating point would cut it on
// the other side, so the results are those of the floating formulas, and
// 64 bits keep them exact over the whole 32-bit range of day numbers.
//
// The Gregorian dates from 1583 to 32767, which nearly every report uses,
// take a shorter way to the same results: days counted from 1 March of the
// year 0 (so that the leap day ends a year), and every division one by a
// constant in 32-bit unsigned arithmetic, which the compiler turns into a
// multiplication and a shift (the forms of Neri and Schneider, "Euclidean
// affine functions and their application to calendar algorithms"). The
// tests check every day of those years against the standard civil days.

namespace {

constexpr int16_t firstYear = -4713;
constexpr int64_t firstGregorianJulianDay = 2299161;
// Y * 10000 + M * 100 + day of 15 October 1582, with March-based months.
constexpr int32_t firstGregorianShiftedDate = 15821015;
constexpr uint16_t monthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The day number of 1 March of the (Gregorian) year 0, less one.
constexpr uint32_t dayNumberBeforeMarchOfYear0 = 1721118;
constexpr int32_t firstGregorianDayNumber = firstGregorianJulianDay - 1;

int64_t truncated365_25(int64_t years)
{
    return 1461 * years / 4;
}

int64_t truncated30_6001(int64_t months)
{
    return 306001 * months / 10000;
}

bool isCalendarLeapYear(int16_t year)
{
    if (year < 1582)
        return year % 4 == 0;
    return IsLeapYear(year);
}

// A year from 1583 on, its month and day valid.
constexpr int32_t gregorianDayNumber(int16_t year, uint16_t month, uint16_t day)
{
    const uint32_t january = month < 3;
    const uint32_t y = static_cast<uint32_t>(year) - january;
    const uint32_t m = january ? month + 12u : month;
    const uint32_t centuries = y / 100;
    const uint32_t daysBeforeYear = 1461 * y / 4 - centuries + centuries / 4;
    // The days from 1 March to the first of month m (3 to 14).
    const uint32_t daysBeforeMonth = (979 * m - 2919) / 32;
    return static_cast<int32_t>(daysBeforeYear + daysBeforeMonth + day + dayNumberBeforeMarchOfYear0);
}

// 31 December 32767, the last day an int16_t year can name.
constexpr int32_t lastDayNumber = gregorianDayNumber(32767, 12, 31);

// A day number from 15 October 1582 to 31 December 32767.
DateParts gregorianDate(int32_t dayNumber)
{
    // The days since 1 March of the year 0.
    const uint32_t days = static_cast<uint32_t>(dayNumber) - dayNumberBeforeMarchOfYear0 - 1;
    const uint32_t centuryPart = 4 * days + 3;
    const uint32_t centuries = centuryPart / 146097;
    const uint32_t dayOfCentury = centuryPart % 146097 / 4;
    // 2939745 / 2^32 is 4 / 1461 closely enough over a century.
    const uint64_t yearPart = uint64_t{2939745} * (4 * dayOfCentury + 3);
    const auto yearOfCentury = static_cast<uint32_t>(yearPart >> 32);
    const uint32_t dayOfYear = static_cast<uint32_t>(yearPart) / 2939745 / 4;
    // 2141 / 2^16 is 5 / 153 (the months from March) closely enough.
    const uint32_t monthPart = 2141 * dayOfYear + 197913;
    const uint32_t month = monthPart >> 16;
    const uint32_t dayOfMonth = (monthPart & 0xFFFF) / 2141 + 1;
    const uint32_t pastDecember = dayOfYear >= 306;
    return {static_cast<int16_t>(100 * centuries + yearOfCentury + pastDecember),
        static_cast<uint16_t>(pastDecember ? month - 12 : month), static_cast<uint16_t>(dayOfMonth)};
}

} // namespace

int32_t DateToDayNumber(int16_t year, uint16_t month, uint16_t day)
{
    if (year < firstYear || year == 0)
        return -1;
    if (day == 0 || day > CalendarMonthLength(year, month))
        return -1;
    if (year > 1582)
        return gregorianDayNumber(year, month, day);
    int32_t y = year < 0 ? year + 1 : year;
    int32_t m = month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    int64_t dayNumber = truncated365_25(y) + truncated30_6001(m + 1) + day + 1720994;
    if (y * 10000 + m * 100 + day >= firstGregorianShiftedDate) {
        int32_t a = y / 100;
        dayNumber += 2 - a + a / 4;
    }
    return static_cast<int32_t>(dayNumber);
}

void DayNumberToDate(int32_t dayNumber, int16_t& year, uint16_t& month, uint16_t& day)
{
    if (dayNumber >= firstGregorianDayNumber && dayNumber <= lastDayNumber) {
        const DateParts date = gregorianDate(dayNumber);
        year = date.year;
        month = date.month;
        day = date.day;
        return;
    }
    int64_t j = static_cast<int64_t>(dayNumber) + 1;
    if (j >= firstGregorianJulianDay) {
        // trunc((j - 1867216.25) / 36524.25)
        int64_t alpha = (4 * j - 7468865) / 146097;
        j += 1 + alpha - alpha / 4;
    }
    int64_t b = j > 1721423 ? j + 1524 : j + 1158;
    // trunc((b - 122.1) / 365.25)
    int64_t g = (100 * b - 12210) / 36525;
    int64_t d = truncated365_25(g);
    // trunc((b - d) / 30.6001)
    int64_t e = 10000 * (b - d) / 306001;
    int64_t dayOfMonth = b - d - truncated30_6001(e);
    int64_t monthOfYear = e < 14 ? e - 1 : e - 13;
    int64_t yearNumber = monthOfYear >= 3 ? g - 4716 : g - 4715;
    year = static_cast<int16_t>(yearNumber);
    month = static_cast<uint16_t>(monthOfYear);
    day = static_cast<uint16_t>(dayOfMonth);
}

DateParts DatePartsOf(int32_t dayNumber)
{
    DateParts parts;
    DayNumberToDate(dayNumber, parts.year, parts.month, parts.day);
    return parts;
}

int32_t GetCurrentDateNumber()
{
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    GetLocalDateParts(year, month, day);
    return DateToDayNumber(year, month, day);
}

void GetLocalDateParts(int16_t& year, uint16_t& month, uint16_t& day)
{
    EngineClockReading now = EngineClock::now();
    year = now.year;
    month = now.month;
    day = now.day;
}

int32_t DayOfWeek(int32_t dayNumber)
{
    int64_t position = (static_cast<int64_t>(dayNumber) + 2) % 7;
    if (position < 0)
        position += 7;
    return static_cast<int32_t>(position) + 1;
}

bool IsLeapYear(int16_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int16_t DaysInYear(int16_t year)
{
    return IsLeapYear(year) ? 366 : 365;
}

int16_t DaysInMonth(int16_t year, int16_t month)
{
    if (month < 0 || month > 11)
        return 0;
    if (month == 1 && IsLeapYear(year))
        return 29;
    return static_cast<int16_t>(monthLengths[month]);
}

uint16_t CalendarMonthLength(int16_t year, uint16_t month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isCalendarLeapYear(year))
        return 29;
    return monthLengths[month - 1];
}

int32_t ClampToDayNumber(int64_t dayNumber)
{
    return static_cast<int32_t>(std::clamp<int64_t>(dayNumber, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
