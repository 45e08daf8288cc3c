// TBillEq, TBillPrice and TBillYield: one routine, told apart by the id.
// Days to maturity are actual days over a 360-day year.
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/functions/financial/FinancialArguments.h"
#include "foundation/calendar/DayNumbers.h"

#include <cmath>

namespace {

constexpr uint16_t TBillEqId = 58;
constexpr uint16_t TBillPriceId = 59;
// Up to this many days the bond-equivalent yield is the simple formula.
constexpr double HalfYearDays = 182;

// The same month and day in the next year, the day held to the month's
// length (29 February gives 28 February).
int32_t OneYearAfter(int32_t date)
{
    const DateParts parts = DatePartsOf(date);
    const int16_t year = static_cast<int16_t>(parts.year + 1);
    const uint16_t length = CalendarMonthLength(year, parts.month);
    return DateToDayNumber(year, parts.month, parts.day > length ? length : parts.day);
}

double BondEquivalentYield(double discount, double days)
{
    if (days <= HalfYearDays)
        return 365 * discount / (360 - discount * days);
    const double h = days / 365;
    const double discounted = discount * days;
    return (2 * std::sqrt(h * h - (2 * h - 1) * discounted / (discounted - 360)) - 2 * h) / (2 * h - 1);
}

} // namespace

uint16_t FLFunctionTreasuryBill(FLFunctionCall& call)
{
    const char16_t* name = MessageNameOf(call);
    int32_t settlement = 0, maturity = 0;
    double third = 0;
    if (!ReadDayNumber(call, 1, settlement) || !ReadDayNumber(call, 2, maturity) || !ReadTrueNumber(call, 3, third))
        return 0;
    if (settlement >= maturity)
        return call.raiseArgumentMustBeEarlier(name, 1, 2);
    if (third <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    if (maturity > OneYearAfter(settlement))
        return call.raiseArgumentOutOfRange(name, 2);
    const double days = static_cast<double>(maturity) - settlement;
    if (call.getFunctionId() == TBillEqId)
        return ReturnFiniteNumber(call, BondEquivalentYield(third, days));
    if (call.getFunctionId() == TBillPriceId)
        return ReturnFiniteNumber(call, 100 * (1 - third * days / 360));
    return ReturnFiniteNumber(call, (100 - third) / third * 360 / days);
}
