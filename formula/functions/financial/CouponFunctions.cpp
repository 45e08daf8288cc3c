// Where a settlement date falls in a bond's coupon schedule: the days of
// its coupon period (CoupDayBS, CoupDaysNC, CoupDays) and the coupon dates
// round it (CoupNCD, CoupPCD, CoupNum).
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/functions/financial/CouponDates.h"
#include "formula/functions/financial/DayCountBases.h"
#include "formula/functions/financial/FinancialArguments.h"
#include "foundation/calendar/DayNumbers.h"

namespace {

// CoupDays and CoupNum have no constant: they are what remains once the ids named here have been
// tested.
constexpr uint16_t CoupDayBSId = 46;
constexpr uint16_t CoupDaysNCId = 47;
constexpr uint16_t CoupNCDId = 49;
constexpr uint16_t CoupPCDId = 50;

// The arguments every coupon function starts with, checked in order.
struct CouponArguments {
    int32_t settlement = 0;
    int32_t maturity = 0;
    int32_t frequency = 0;
};

// Values are read before they are checked. The later steps rely on both checks: settlement before
// maturity leaves at least one coupon to count, and CouponMonths would take an unsupported
// frequency as quarterly.
bool ReadCouponArguments(const FLFunctionCall& call, CouponArguments& arguments)
{
    if (!ReadDayNumber(call, 1, arguments.settlement) || !ReadDayNumber(call, 2, arguments.maturity) ||
        !ReadFlooredNumber(call, 3, arguments.frequency))
        return false;
    const char16_t* name = MessageNameOf(call);
    if (arguments.settlement >= arguments.maturity) {
        call.raiseArgumentMustBeEarlier(name, 1, 2);
        return false;
    }
    if (!IsCouponFrequency(arguments.frequency)) {
        call.raiseArgumentOutOfRange(name, 3);
        return false;
    }
    return true;
}

// Drops the year length. The basis must already be valid, because an unknown one would yield 0
// days with no error.
int32_t DaysForBasis(int32_t start, int32_t end, int32_t basis)
{
    int32_t days = 0;
    double yearLength = 0;
    CountDaysForBasis(start, end, basis, days, yearLength);
    return days;
}

} // namespace

uint16_t FLFunctionCouponDays(FLFunctionCall& call)
{
    CouponArguments arguments;
    int32_t basis = 0;
    if (!ReadCouponArguments(call, arguments) ||
        !ReadOptionalFlooredNumber(call, 4, DayCountBasis::UsThirty360, basis))
        return 0;
    const char16_t* name = MessageNameOf(call);
    // Tested before any counting, since CountDaysForBasis does not report an unknown basis.
    if (!IsDayCountBasis(basis))
        return call.raiseArgumentOutOfRange(name, 4);
    const uint16_t months = CouponMonths(arguments.frequency);
    int32_t next = 0, previous = 0;
    // Both ends of the period are found for all three functions, so a month step leaving the
    // calendar's range at either end fails the call, reported against the frequency.
    if (!NextCouponDate(arguments.settlement, arguments.maturity, months, next) ||
        !PreviousCouponDate(next, arguments.maturity, months, previous))
        return call.raiseArgumentOutOfRange(name, 3);

    // A double because a period may have a fractional length: 365 / 2 = 182.5 days.
    double days = 0;
    // Days already past are counted from the previous coupon. On US 30/360 the days still ahead
    // are taken as the remainder, so 45 days past at frequency 2 leave 180 - 45 = 135; on the
    // other bases they are counted directly.
    if (call.getFunctionId() == CoupDayBSId) {
        days = DaysForBasis(previous, arguments.settlement, basis);
    } else if (call.getFunctionId() == CoupDaysNCId) {
        // On 30/360 the two parts of the period add up to 360 / frequency.
        if (basis == DayCountBasis::UsThirty360)
            days = 360.0 / arguments.frequency - DaysForBasis(previous, arguments.settlement, basis);
        else
            days = DaysForBasis(arguments.settlement, next, basis);
    } else if (basis == DayCountBasis::ActualActual) {
        // The real length of this period, which varies: 181 days from 15 November 2022 to 15 May
        // 2023, and 184 to the next 15 November.
        days = DaysForBasis(previous, next, basis);
    } else {
        int32_t periodDays = 0;
        double yearLength = 0;
        // Only the year length is used: the period is a nominal share of the year, 90 days at
        // frequency 4 on a 360-day year, whatever its dates.
        CountDaysForBasis(previous, next, basis, periodDays, yearLength);
        days = yearLength / arguments.frequency;
    }
    return ReturnFiniteNumber(call, days);
}

uint16_t FLFunctionCouponDate(FLFunctionCall& call)
{
    CouponArguments arguments;
    if (!ReadCouponArguments(call, arguments))
        return 0;
    const char16_t* name = MessageNameOf(call);
    const uint16_t months = CouponMonths(arguments.frequency);
    int32_t next = 0;
    if (!NextCouponDate(arguments.settlement, arguments.maturity, months, next))
        return call.raiseArgumentOutOfRange(name, 3);
    // Answered before the previous date is sought, so a failure to step back affects CoupPCD
    // alone.
    if (call.getFunctionId() == CoupNCDId)
        return call.returnDate(static_cast<uint32_t>(next));
    if (call.getFunctionId() == CoupPCDId) {
        int32_t previous = 0;
        if (!PreviousCouponDate(next, arguments.maturity, months, previous))
            return call.raiseArgumentOutOfRange(name, 3);
        return call.returnDate(static_cast<uint32_t>(previous));
    }
    const DateParts n = DatePartsOf(next);
    const DateParts m = DatePartsOf(arguments.maturity);
    // The same count as `remaining` in CouponPeriodFraction, and the two must stay in step. The +
    // 1 includes the next coupon itself: next in March and maturity in December of one year,
    // quarterly, give 9 / 3 + 1 = 4, and a next coupon on the maturity gives 1.
    const int32_t count = ((m.year - n.year) * 12 - n.month + m.month) / months + 1;
    return ReturnFiniteNumber(call, count);
}
