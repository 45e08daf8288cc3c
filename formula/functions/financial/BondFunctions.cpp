// Price, Yield, Duration and MDuration of a bond with regular coupon
// periods. Amounts and rates are in true units; a yield is solved for
// numerically unless a single coupon is left.
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/financial/BondPriceCalculators.h"
#include "formula/functions/financial/CouponDates.h"
#include "formula/functions/financial/DayCountBases.h"
#include "formula/functions/financial/FinancialArguments.h"
#include "formula/functions/financial/FinancialErrorIds.h"

#include <cmath>

namespace {

// One body serves Duration and MDuration; this id alone selects the final division by one plus the
// yield per period.
constexpr uint16_t MDurationId = 66;

// settlement, maturity, a rate, a yield or price, then (from argument
// `frequencyArgument`) the frequency and an optional basis, with the
// coupon period of the settlement date.
struct BondArguments {
    int32_t settlement = 0;
    int32_t maturity = 0;
    double rate = 0;
    // Yield reads a price here and the other functions a yield, so each caller applies its own
    // range check.
    double fourth = 0;
    int32_t frequency = 0;
    int32_t basis = 0;
    // A share of the coupon period, not an amount: callers multiply it by the coupon to get
    // accrued interest.
    double accrued = 0;
    int32_t couponsLeft = 0;
};

// All four values are read before the date order or the rate is checked. Settlement must be
// strictly before maturity, which leaves at least one coupon to pay; a zero rate is accepted.
bool ReadBondDates(const FLFunctionCall& call, const char16_t* name, BondArguments& a)
{
    if (!ReadDayNumber(call, 1, a.settlement) || !ReadDayNumber(call, 2, a.maturity) ||
        !ReadTrueNumber(call, 3, a.rate) || !ReadTrueNumber(call, 4, a.fourth))
        return false;
    if (a.settlement >= a.maturity) {
        call.raiseArgumentMustBeEarlier(name, 1, 2);
        return false;
    }
    if (a.rate < 0) {
        call.raiseArgumentOutOfRange(name, 3);
        return false;
    }
    return true;
}

// The frequency at `k` and the basis after it, then the coupon period.
bool ReadSchedule(const FLFunctionCall& call, const char16_t* name, uint16_t k, BondArguments& a)
{
    if (!ReadFlooredNumber(call, k, a.frequency) ||
        !ReadOptionalFlooredNumber(call, k + 1, DayCountBasis::UsThirty360, a.basis))
        return false;
    // The period comes last because it relies on both checks: an unknown frequency would be
    // treated as quarterly, and an unknown basis would leave a zero year length to divide by. A
    // failed month step is reported against the frequency.
    if (!IsCouponFrequency(a.frequency))
        call.raiseArgumentOutOfRange(name, k);
    else if (!IsDayCountBasis(a.basis))
        call.raiseArgumentOutOfRange(name, k + 1);
    else if (!CouponPeriodFraction(a.settlement, a.maturity, a.frequency, a.basis, false, a.accrued, a.couponsLeft))
        call.raiseArgumentOutOfRange(name, k);
    else
        return true;
    return false;
}

} // namespace

uint16_t FLFunctionPrice(FLFunctionCall& call)
{
    const char16_t* name = u"Price";
    BondArguments a;
    double redemption = 0;
    if (!ReadBondDates(call, name, a) || !ReadTrueNumber(call, 5, redemption))
        return 0;
    const double yld = a.fourth;
    if (yld < 0)
        return call.raiseArgumentOutOfRange(name, 4);
    if (redemption <= 0)
        return call.raiseArgumentOutOfRange(name, 5);
    if (!ReadSchedule(call, name, 6, a))
        return 0;
    const double f = a.frequency;
    // The last period is discounted with simple interest instead of a power. With rate 0.06,
    // frequency 2, redemption 100, half the period accrued and yield 0.04, the coupon is 3 and the
    // price 103 / 1.01 - 1.5, about 100.48.
    if (a.couponsLeft == 1) {
        const double coupon = 100 * a.rate / f;
        return ReturnFiniteNumber(call, (coupon + redemption) / (1 + (1 - a.accrued) * yld / f) - coupon * a.accrued);
    }
    PriceFunctionCalculator price(a.accrued, redemption, a.rate, static_cast<uint32_t>(a.frequency),
                                  static_cast<uint32_t>(a.couponsLeft));
    return ReturnFiniteNumber(call, price.evaluate(yld));
}

uint16_t FLFunctionYield(FLFunctionCall& call)
{
    const char16_t* name = u"Yield";
    BondArguments a;
    double redemption = 0;
    if (!ReadBondDates(call, name, a) || !ReadTrueNumber(call, 5, redemption))
        return 0;
    const double pr = a.fourth;
    if (pr <= 0)
        return call.raiseArgumentOutOfRange(name, 4);
    if (!ReadSchedule(call, name, 6, a))
        return 0;
    const double f = a.frequency;
    // Price's single-coupon formula solved for the yield, per 1 of face value, so no iteration is
    // needed. A price of about 100.48 with the terms of the example there gives back 0.04.
    if (a.couponsLeft == 1) {
        const double coupon = a.rate / f;
        return ReturnFiniteNumber(call, ((coupon + redemption / 100) - pr / 100 - a.accrued * coupon) /
                                            (a.accrued * coupon + pr / 100) * f / (1 - a.accrued));
    }
    const double t = (static_cast<double>(a.maturity) - a.settlement) / 365;
    const double gap = pr - redemption;
    // A starting point only: yearly coupons less the loss of price over the life, divided by a
    // value between price and redemption. At a price equal to redemption it is the coupon rate
    // itself; price 95, redemption 100, rate 0.05 and 10 years give 55 / 973.75, about 0.0565.
    const double guess = (t * a.rate * 100 - pr + redemption) / (gap * 0.25 + gap * t * 0.5 + t * 100);
    PriceFunctionCalculator price(a.accrued, redemption, a.rate, static_cast<uint32_t>(a.frequency),
                                  static_cast<uint32_t>(a.couponsLeft));
    // Looks for the yield at which the calculator's price equals `pr`.
    FLSingleParameterFunctionRootSolver solver(pr, &price);
    double root = 0;
    if (!solver.findRoot(root, guess, FLRootTolerance))
        return call.raiseError(FinancialError::NumericMethodFailed);
    return ReturnFiniteNumber(call, root);
}

uint16_t FLFunctionDuration(FLFunctionCall& call)
{
    const char16_t* name = MessageNameOf(call);
    BondArguments a;
    if (!ReadBondDates(call, name, a))
        return 0;
    const double yld = a.fourth;
    if (yld < 0)
        return call.raiseArgumentOutOfRange(name, 4);
    if (!ReadSchedule(call, name, 5, a))
        return 0;
    const double f = a.frequency;
    const double n = a.couponsLeft;
    // The share of a period left until the next coupon, so coupon k is paid k - 1 + dsc periods
    // after settlement.
    const double dsc = 1 - a.accrued;
    const double c = 100 * a.rate / f;
    const double q = 1 + yld / f;
    const double v = 1 / q;
    // W: the present value of the coupons; T: the sum over k = 1..n of k v^k.
    double w = n * c;
    // These plain sums stand at zero yield, where v is 1 and the closed forms below would divide
    // by zero.
    double t = n * (n + 1) / 2;
    if (yld != 0) {
        w = std::pow(q, 1 - dsc) * c * ((1 - std::pow(v, n + 1)) / (1 - v) - 1);
        t = (1 - std::pow(v, n + 1)) / ((1 - v) * (1 - v) * q) + (n + 1) / (std::pow(q, n + 1) * (v - 1));
    }
    // The redemption is fixed at 100 here, as neither duration function takes it as an argument.
    const double r = 100 / std::pow(q, n - 1 + dsc);
    const double k = std::pow(q, 1 - dsc);
    // Each payment's time weighted by its present value, over the total, then turned from periods
    // into years by f. With n = 2, c = 3, dsc = 0.5, f = 2 and zero yield: (-3 + 150 + 9) / 106 /
    // 2, about 0.736.
    const double duration = ((dsc - 1) * w + (n + dsc - 1) * r + k * c * t) / (r + w) / f;
    // MDuration tests the duration before it divides.
    if (!std::isfinite(duration))
        return call.raiseError(FormulaError::NumericOverflow);
    return ReturnFiniteNumber(call, call.getFunctionId() == MDurationId ? duration / q : duration);
}
