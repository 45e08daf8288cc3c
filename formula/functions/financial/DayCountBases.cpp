/*
 * Turns two dates into a day count and the year length to set against it, by one of five
 * conventions. CountDaysForBasis picks the pair; the 30/360 counts adjust the days of month and
 * share one formula, while the others subtract day numbers. Only actual/actual derives its year
 * length from the dates. Callers are expected to pass a valid basis and a start no later than the
 * end.
 */
#include "formula/functions/financial/DayCountBases.h"

#include "foundation/calendar/DayNumbers.h"

namespace {

constexpr double ThirtyDayYear = 360;
constexpr double CommonYear = 365;

// Actual days, held in 32 bits even between dates at the ends of the range.
int32_t ActualDays(int32_t start, int32_t end)
{
    // Subtracting in 64 bits keeps the difference from overflowing before it is clamped.
    return ClampToDayNumber(static_cast<int64_t>(end) - start);
}

bool IsLastDayOfMonth(const DateParts& date)
{
    return date.day == CalendarMonthLength(date.year, date.month);
}

int32_t ThirtyDayCount(const DateParts& start, uint16_t d1, const DateParts& end, uint16_t d2)
{
    return ((end.year - start.year) * 12 - start.month + end.month) * 30 - d1 + d2;
}

int32_t UsThirty360Days(int32_t start, int32_t end)
{
    // Without this exit a date at the end of February would differ from itself: 28 February 2023
    // would count 28 - 30 = -2 days.
    if (start == end)
        return 0;
    const DateParts s = DatePartsOf(start);
    const DateParts e = DatePartsOf(end);
    // Both rules look at the start's day before either changes it.
    const bool startAtMonthEnd = IsLastDayOfMonth(s);
    uint16_t d1 = s.day;
    uint16_t d2 = e.day;
    // An end on the 31st is shortened only when the start is late in its month: 31 January to 31
    // March is 60 days, but 15 January to 31 March is 76. The European rule shortens it regardless
    // and gives 75.
    if (d2 == 31 && (d1 >= 30 || startAtMonthEnd))
        d2 = 30;
    if (d1 == 31 || startAtMonthEnd)
        d1 = 30;
    return ThirtyDayCount(s, d1, e, d2);
}

int32_t EuropeanThirty360Days(int32_t start, int32_t end)
{
    const DateParts s = DatePartsOf(start);
    const DateParts e = DatePartsOf(end);
    const uint16_t d1 = s.day == 31 ? 30 : s.day;
    const uint16_t d2 = e.day == 31 ? 30 : e.day;
    return ThirtyDayCount(s, d1, e, d2);
}

double ActualYearLength(int32_t start, int32_t end)
{
    const DateParts s = DatePartsOf(start);
    const DateParts e = DatePartsOf(end);
    if (s.year == e.year)
        return DaysInYear(s.year);
    // The start's anniversary in the end's year, kept on the month's end.
    const uint16_t anniversaryMonthLength = CalendarMonthLength(e.year, s.month);
    // A start on 29 February 2024 has its anniversary on 28 February 2025, and one on 28 February
    // 2023 on 29 February 2024.
    uint16_t anniversaryDay = s.day;
    if (s.day >= anniversaryMonthLength || IsLastDayOfMonth(s))
        anniversaryDay = anniversaryMonthLength;
    // Exactly one year apart, so the year length is the real distance: 366 from 1 June 2023 to 1
    // June 2024.
    if (e.month == s.month && e.day == s.day && e.year < s.year + 2)
        return static_cast<double>(ActualDays(start, end) / (e.year - s.year));
    const int32_t anniversary = DateToDayNumber(e.year, s.month, anniversaryDay);
    // Less than a year across a new year: the year whose February end is reached decides. From 1
    // July 2023, 15 January 2024 gives 365 and 15 March 2024 gives 366; from 10 February 2024 to
    // 15 January 2025 the start's year gives 366.
    if (anniversary > end && e.year == s.year + 1) {
        const int32_t lastOfFebruary = DateToDayNumber(e.year, 3, 1) - 1;
        const bool startAfterFirstOfMarch = s.month > 3 || (s.month == 3 && s.day > 1);
        if (end < lastOfFebruary && startAfterFirstOfMarch)
            return CommonYear;
        return DaysInYear(end >= lastOfFebruary ? e.year : s.year);
    }
    const int32_t firstDay = DateToDayNumber(s.year, 1, 1);
    const int32_t dayAfterLast = DateToDayNumber(static_cast<int16_t>(e.year + 1), 1, 1);
    // Longer spans use the average length of all calendar years touched: 2022 to 2024 give 1096 /
    // 3, about 365.33.
    return static_cast<double>(dayAfterLast - firstDay) / (e.year - s.year + 1);
}

} // namespace

bool IsDayCountBasis(int32_t basis)
{
    return basis >= DayCountBasis::UsThirty360 && basis <= DayCountBasis::EuropeanThirty360;
}

void CountDaysForBasis(int32_t start, int32_t end, int32_t basis, int32_t& days, double& yearLength)
{
    switch (basis) {
    case DayCountBasis::UsThirty360:
        days = UsThirty360Days(start, end);
        yearLength = ThirtyDayYear;
        break;
    case DayCountBasis::ActualActual:
        days = ActualDays(start, end);
        yearLength = ActualYearLength(start, end);
        break;
    case DayCountBasis::Actual360:
        days = ActualDays(start, end);
        yearLength = ThirtyDayYear;
        break;
    case DayCountBasis::Actual365:
        days = ActualDays(start, end);
        yearLength = CommonYear;
        break;
    case DayCountBasis::EuropeanThirty360:
        days = EuropeanThirty360Days(start, end);
        yearLength = ThirtyDayYear;
        break;
    // Both outputs keep the values the caller gave them.
    default:
        break;
    }
}
