/*
 * Locates the coupon period around a settlement date by placing the maturity's month and day in
 * the settlement's year and moving by whole periods. A month step may shorten the day, so each one
 * here is followed by an alignment on the maturity that restores it. CouponPeriodFraction builds
 * on this: it finds the next date, then the previous one from it, and measures the settlement
 * between them.
 */
#include "formula/functions/financial/CouponDates.h"

#include "formula/functions/datetime/DateIntervals.h"
#include "formula/functions/financial/DayCountBases.h"
#include "foundation/calendar/DayNumbers.h"

namespace {

// The day of month a coupon anchored on `anchor` falls on in (year, month).
uint16_t AlignedDay(int16_t year, uint16_t month, const DateParts& anchor)
{
    const uint16_t length = CalendarMonthLength(year, month);
    // An anchor on its month's last day stays on month ends: 28 February 2023 gives 31 August, and
    // 30 April gives 31 October. A 30th that is not a month end stays the 30th, except in
    // February.
    if (anchor.day == CalendarMonthLength(anchor.year, anchor.month) || anchor.day > length)
        return length;
    return anchor.day;
}

} // namespace

bool IsCouponFrequency(int32_t frequency)
{
    return frequency == 1 || frequency == 2 || frequency == 4;
}

uint16_t CouponMonths(int32_t frequency)
{
    if (frequency == 1)
        return 12;
    if (frequency == 2)
        return 6;
    return 3;
}

bool StepMonths(int32_t date, int32_t months, int32_t& moved)
{
    // Working on a copy leaves `moved` untouched on failure and lets a caller pass one variable as
    // both source and target.
    int32_t day = date;
    if (!AddDateIntervalToDay(DateInterval::Month, months, day))
        return false;
    moved = day;
    return true;
}

void AlignDayOfMonth(int32_t& date, int16_t year, uint16_t month, uint16_t day)
{
    const DateParts own = DatePartsOf(date);
    DateParts anchor;
    anchor.year = year;
    anchor.month = month;
    anchor.day = day;
    date = DateToDayNumber(own.year, own.month, AlignedDay(own.year, own.month, anchor));
}

bool NextCouponDate(int32_t settlement, int32_t maturity, uint16_t months, int32_t& next)
{
    const DateParts s = DatePartsOf(settlement);
    const DateParts m = DatePartsOf(maturity);
    // The maturity's month and day in the settlement's year.
    int32_t candidate = DateToDayNumber(s.year, m.month, AlignedDay(s.year, m.month, m));

    const int32_t period = months;
    // Division truncates toward zero, so t is a coupon month within the settlement's year and may
    // lie before the settlement. For a 15 November maturity and 6 months, 20 March gives k = -1,
    // hence 15 May; 20 December gives k = 0, raised to 1 below, hence 15 May of the next year.
    int32_t k = (s.month - m.month) / period;
    const int32_t t = k * period + m.month;
    // In the settlement's own coupon month the coupon falls on the aligned
    // day, so that a settlement on 30 August still has the coupon of
    // 31 August ahead when the maturity is the end of February.
    if (s.month > t || (s.month == t && s.day > AlignedDay(s.year, s.month, m)))
        ++k;
    if (k != 0) {
        if (!StepMonths(candidate, k * period, candidate))
            return false;
        AlignDayOfMonth(candidate, m.year, m.month, m.day);
    }
    // A settlement on a coupon date belongs to the period that starts there, so the date moves on
    // once more.
    if (candidate == settlement) {
        if (!StepMonths(candidate, period, candidate))
            return false;
        AlignDayOfMonth(candidate, m.year, m.month, m.day);
    }
    next = candidate;
    return true;
}

bool PreviousCouponDate(int32_t next, int32_t maturity, uint16_t months, int32_t& previous)
{
    if (!StepMonths(next, -static_cast<int32_t>(months), previous))
        return false;
    const DateParts m = DatePartsOf(maturity);
    // Without this the day lost in a short month would stay lost: from 28 February with a 31
    // August maturity, the step gives 28 August and the alignment 31 August.
    AlignDayOfMonth(previous, m.year, m.month, m.day);
    return true;
}

bool CouponPeriodFraction(int32_t settlement, int32_t maturity, int32_t frequency, int32_t basis, bool toNext,
                          double& fraction, int32_t& remaining)
{
    const uint16_t months = CouponMonths(frequency);
    int32_t next = 0;
    int32_t previous = 0;
    if (!NextCouponDate(settlement, maturity, months, next) || !PreviousCouponDate(next, maturity, months, previous))
        return false;
    // Exactly 0 or 1 on a coupon date, whatever the basis.
    if (previous == settlement) {
        fraction = toNext ? 1 : 0;
    } else {
        int32_t days = 0;
        double yearLength = 0;
        if (toNext)
            CountDaysForBasis(settlement, next, basis, days, yearLength);
        else
            CountDaysForBasis(previous, settlement, basis, days, yearLength);
        // Actual/actual divides by the real length of this period; the other bases take the period
        // as year length over frequency, so 45 days on a 360-day year at frequency 2 give 0.25.
        if (basis == DayCountBasis::ActualActual) {
            int32_t periodDays = 0;
            double unused = 0;
            CountDaysForBasis(previous, next, DayCountBasis::ActualActual, periodDays, unused);
            fraction = static_cast<double>(days) / periodDays;
        } else {
            fraction = days / yearLength * frequency;
        }
    }
    const DateParts n = DatePartsOf(next);
    const DateParts m = DatePartsOf(maturity);
    // Both dates lie on the same month grid, so the division is exact. Next coupon in May 2024,
    // maturity in November 2025 and 6 months: 18 / 6 + 1 = 4.
    remaining = ((m.year - n.year) * 12 - n.month + m.month) / months + 1;
    return true;
}
