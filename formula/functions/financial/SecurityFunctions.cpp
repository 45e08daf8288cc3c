// Discount securities (DISC, PriceDisc, YieldDisc, Received, IntRate),
// securities paying interest at maturity (PriceMat, YieldMat) and accrued
// interest (ACCRINTM, ACCRINT). Amounts and rates are in true units.
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/functions/financial/CouponDates.h"
#include "formula/functions/financial/DayCountBases.h"
#include "formula/functions/financial/FinancialArguments.h"

#include <cmath>

namespace {

// Days and length of year between two dates.
struct DayCount {
    double days = 0;
    double year = 0;
};

DayCount CountDays(int32_t start, int32_t end, int32_t basis)
{
    int32_t days = 0;
    double year = 0;
    CountDaysForBasis(start, end, basis, days, year);
    return {static_cast<double>(days), year};
}

// settlement, maturity, two amounts and an optional basis, with the checks
// the discount securities share: settlement before maturity, both amounts
// positive, a valid basis.
struct DiscountArguments {
    int32_t settlement = 0;
    int32_t maturity = 0;
    double first = 0;
    double second = 0;
    int32_t basis = 0;
};

bool ReadDiscountArguments(const FLFunctionCall& call, const char16_t* name, DiscountArguments& arguments)
{
    if (!ReadDayNumber(call, 1, arguments.settlement) || !ReadDayNumber(call, 2, arguments.maturity) ||
        !ReadTrueNumber(call, 3, arguments.first) || !ReadTrueNumber(call, 4, arguments.second) ||
        !ReadOptionalFlooredNumber(call, 5, DayCountBasis::UsThirty360, arguments.basis))
        return false;
    if (arguments.settlement >= arguments.maturity)
        call.raiseArgumentMustBeEarlier(name, 1, 2);
    else if (arguments.first <= 0)
        call.raiseArgumentOutOfRange(name, 3);
    else if (arguments.second <= 0)
        call.raiseArgumentOutOfRange(name, 4);
    else if (!IsDayCountBasis(arguments.basis))
        call.raiseArgumentOutOfRange(name, 5);
    else
        return true;
    return false;
}

// The value of a discount security from its two amounts and the span from
// settlement to maturity.
using DiscountFormula = double (*)(double first, double second, const DayCount& span);

uint16_t EvaluateDiscountSecurity(FLFunctionCall& call, const char16_t* name, DiscountFormula formula)
{
    DiscountArguments a;
    if (!ReadDiscountArguments(call, name, a))
        return 0;
    return ReturnFiniteNumber(call, formula(a.first, a.second, CountDays(a.settlement, a.maturity, a.basis)));
}

// settlement, maturity, issue, rate, a yield or price and an optional
// basis, for PriceMat and YieldMat; `strictlyPositive` is the test of the
// fifth argument (a yield may be 0, a price may not).
struct MaturityArguments {
    int32_t settlement = 0;
    int32_t maturity = 0;
    int32_t issue = 0;
    double rate = 0;
    double fifth = 0;
    int32_t basis = 0;
};

bool ReadMaturityArguments(const FLFunctionCall& call, const char16_t* name, bool strictlyPositive,
                           MaturityArguments& arguments)
{
    if (!ReadDayNumber(call, 1, arguments.settlement) || !ReadDayNumber(call, 2, arguments.maturity) ||
        !ReadDayNumber(call, 3, arguments.issue) || !ReadTrueNumber(call, 4, arguments.rate) ||
        !ReadTrueNumber(call, 5, arguments.fifth) ||
        !ReadOptionalFlooredNumber(call, 6, DayCountBasis::UsThirty360, arguments.basis))
        return false;
    if (arguments.settlement >= arguments.maturity)
        call.raiseArgumentMustBeEarlier(name, 1, 2);
    else if (arguments.settlement <= arguments.issue)
        call.raiseArgumentMustBeEarlier(name, 3, 1);
    else if (arguments.rate < 0)
        call.raiseArgumentOutOfRange(name, 4);
    else if (strictlyPositive ? arguments.fifth <= 0 : arguments.fifth < 0)
        call.raiseArgumentOutOfRange(name, 5);
    else if (!IsDayCountBasis(arguments.basis))
        call.raiseArgumentOutOfRange(name, 6);
    else
        return true;
    return false;
}

// The three spans of PriceMat and YieldMat in years, all over the length
// of year of the span from issue to settlement.
struct MaturitySpans {
    double issueToMaturity;
    double settlementToMaturity;
    double issueToSettlement;
};

MaturitySpans SpansOf(const MaturityArguments& arguments)
{
    const DayCount accrued = CountDays(arguments.issue, arguments.settlement, arguments.basis);
    const double year = accrued.year;
    return {CountDays(arguments.issue, arguments.maturity, arguments.basis).days / year,
            CountDays(arguments.settlement, arguments.maturity, arguments.basis).days / year, accrued.days / year};
}

} // namespace

uint16_t FLFunctionDisc(FLFunctionCall& call)
{
    return EvaluateDiscountSecurity(call, u"DISC", [](double price, double redemption, const DayCount& span) {
        return (redemption - price) / redemption * span.year / span.days;
    });
}

uint16_t FLFunctionYieldDisc(FLFunctionCall& call)
{
    return EvaluateDiscountSecurity(call, u"YieldDisc", [](double price, double redemption, const DayCount& span) {
        return (redemption - price) / price * span.year / span.days;
    });
}

uint16_t FLFunctionIntRate(FLFunctionCall& call)
{
    return EvaluateDiscountSecurity(call, u"IntRate", [](double investment, double redemption, const DayCount& span) {
        return (redemption - investment) / investment * span.year / span.days;
    });
}

uint16_t FLFunctionReceived(FLFunctionCall& call)
{
    return EvaluateDiscountSecurity(call, u"Received", [](double investment, double discount, const DayCount& span) {
        const double share = 1 - span.days * discount / span.year;
        // A discount that eats the whole amount leaves nothing to divide
        // by: an overflow, not a negative amount.
        return share <= 0 ? HUGE_VAL : investment / share;
    });
}

uint16_t FLFunctionPriceDisc(FLFunctionCall& call)
{
    return EvaluateDiscountSecurity(call, u"PriceDisc", [](double discount, double redemption, const DayCount& span) {
        return redemption - redemption * discount * span.days / span.year;
    });
}

uint16_t FLFunctionPriceMat(FLFunctionCall& call)
{
    MaturityArguments a;
    if (!ReadMaturityArguments(call, u"PriceMat", false, a))
        return 0;
    const MaturitySpans t = SpansOf(a);
    const double yld = a.fifth;
    const double price =
        100 * ((1 + t.issueToMaturity * a.rate) / (1 + t.settlementToMaturity * yld) - t.issueToSettlement * a.rate);
    return ReturnFiniteNumber(call, price);
}

uint16_t FLFunctionYieldMat(FLFunctionCall& call)
{
    MaturityArguments a;
    if (!ReadMaturityArguments(call, u"YieldMat", true, a))
        return 0;
    const MaturitySpans t = SpansOf(a);
    const double price = a.fifth / 100;
    const double accrued = t.issueToSettlement * a.rate;
    return ReturnFiniteNumber(call,
                              ((1 + t.issueToMaturity * a.rate) - price - accrued) / (accrued + price) /
                                  t.settlementToMaturity);
}

uint16_t FLFunctionAccrIntM(FLFunctionCall& call)
{
    const char16_t* name = u"ACCRINTM";
    int32_t issue = 0, settlement = 0, basis = 0;
    double rate = 0, par = 0;
    if (!ReadDayNumber(call, 1, issue) || !ReadDayNumber(call, 2, settlement) || !ReadTrueNumber(call, 3, rate) ||
        !ReadTrueNumber(call, 4, par) || !ReadOptionalFlooredNumber(call, 5, DayCountBasis::UsThirty360, basis))
        return 0;
    // Equal dates pass and accrue nothing.
    if (settlement < issue)
        return call.raiseArgumentMustBeEarlier(name, 1, 2);
    if (rate <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    if (par <= 0)
        return call.raiseArgumentOutOfRange(name, 4);
    if (!IsDayCountBasis(basis))
        return call.raiseArgumentOutOfRange(name, 5);
    const DayCount span = CountDays(issue, settlement, basis);
    return ReturnFiniteNumber(call, par * rate * span.days / span.year);
}

uint16_t FLFunctionAccrInt(FLFunctionCall& call)
{
    const char16_t* name = u"ACCRINT";
    int32_t issue = 0, firstInterest = 0, settlement = 0, frequency = 0, basis = 0;
    double rate = 0, par = 0;
    if (!ReadDayNumber(call, 1, issue) || !ReadDayNumber(call, 2, firstInterest) ||
        !ReadDayNumber(call, 3, settlement) || !ReadTrueNumber(call, 4, rate) || !ReadTrueNumber(call, 5, par) ||
        !ReadFlooredNumber(call, 6, frequency) ||
        !ReadOptionalFlooredNumber(call, 7, DayCountBasis::UsThirty360, basis))
        return 0;
    if (issue >= settlement)
        return call.raiseArgumentMustBeEarlier(name, 1, 3);
    if (rate <= 0)
        return call.raiseArgumentOutOfRange(name, 4);
    if (par <= 0)
        return call.raiseArgumentOutOfRange(name, 5);
    if (!IsCouponFrequency(frequency))
        return call.raiseArgumentOutOfRange(name, 6);
    if (!IsDayCountBasis(basis))
        return call.raiseArgumentOutOfRange(name, 7);
    // The share of the issue's coupon period after the issue date and of
    // the settlement's period before the settlement date, with the coupons
    // from each to the first interest date.
    double issueFraction = 0, settlementFraction = 0;
    int32_t issueCoupons = 0, settlementCoupons = 0;
    if (!CouponPeriodFraction(issue, firstInterest, frequency, basis, true, issueFraction, issueCoupons) ||
        !CouponPeriodFraction(settlement, firstInterest, frequency, basis, false, settlementFraction,
                              settlementCoupons))
        return call.raiseArgumentOutOfRange(name, 6);
    double periods = 0;
    if (issueCoupons == settlementCoupons && basis != DayCountBasis::ActualActual) {
        const DayCount span = CountDays(issue, settlement, basis);
        periods = span.days / span.year * frequency;
    } else {
        periods = settlementFraction + issueFraction + issueCoupons - settlementCoupons - 1;
    }
    return ReturnFiniteNumber(call, par * rate / frequency * periods);
}
