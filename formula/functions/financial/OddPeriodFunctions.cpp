// OddFPrice, OddFYield (an odd first coupon period) and OddLPrice,
// OddLYield (an odd last one); each pair shares a routine told apart by
// the id. Periods are counted in coupon periods on the schedule of the
// first coupon resp. the last interest date.
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/functions/financial/BondPriceCalculators.h"
#include "formula/functions/financial/CouponDates.h"
#include "formula/functions/financial/DayCountBases.h"
#include "formula/functions/financial/FinancialArguments.h"
#include "formula/functions/financial/FinancialErrorIds.h"

namespace {

// Both must match the rows in FinancialTable. The partner ids 78 and 80 need no constant, since
// each routine takes an id other than its price id as the yield.
constexpr uint16_t OddFPriceId = 77;
constexpr uint16_t OddLPriceId = 79;

// A rate, a yield or price, a redemption, a frequency and an optional basis
// starting at argument `k`, with their checks.
struct OddTerms {
    double rate = 0;
    // The yield when a price is asked for, the price when a yield is. It is argument 6 of the
    // odd-first functions and argument 5 of the odd-last ones.
    double fifth = 0;
    double redemption = 0;
    int32_t frequency = 0;
    int32_t basis = 0;
};

// On false the caller returns 0 at once. The checks run in argument order, so of several values
// out of range the earliest is reported.
bool ReadOddTerms(const FLFunctionCall& call, const char16_t* name, uint16_t k, OddTerms& terms)
{
    if (!ReadTrueNumber(call, k, terms.rate) || !ReadTrueNumber(call, k + 1, terms.fifth) ||
        !ReadTrueNumber(call, k + 2, terms.redemption) || !ReadFlooredNumber(call, k + 3, terms.frequency) ||
        !ReadOptionalFlooredNumber(call, k + 4, DayCountBasis::UsThirty360, terms.basis))
        return false;
    if (terms.rate < 0)
        call.raiseArgumentOutOfRange(name, k);
    else if (terms.fifth < 0)
        call.raiseArgumentOutOfRange(name, k + 1);
    else if (terms.redemption <= 0)
        call.raiseArgumentOutOfRange(name, k + 2);
    else if (!IsCouponFrequency(terms.frequency))
        call.raiseArgumentOutOfRange(name, k + 3);
    else if (!IsDayCountBasis(terms.basis))
        call.raiseArgumentOutOfRange(name, k + 4);
    else
        return true;
    return false;
}

} // namespace

uint16_t FLFunctionOddFirstPeriod(FLFunctionCall& call)
{
    const char16_t* name = MessageNameOf(call);
    int32_t settlement = 0, maturity = 0, issue = 0, firstCoupon = 0;
    if (!ReadDayNumber(call, 1, settlement) || !ReadDayNumber(call, 2, maturity) || !ReadDayNumber(call, 3, issue) ||
        !ReadDayNumber(call, 4, firstCoupon))
        return 0;
    // Issue, settlement, first coupon and maturity must be strictly ascending. This is settled
    // before the terms are read, so a date error comes first.
    if (issue >= settlement)
        return call.raiseArgumentMustBeEarlier(name, 3, 1);
    if (firstCoupon <= settlement)
        return call.raiseArgumentMustBeEarlier(name, 1, 4);
    if (maturity <= firstCoupon)
        return call.raiseArgumentMustBeEarlier(name, 4, 2);
    OddTerms terms;
    if (!ReadOddTerms(call, name, 5, terms))
        return 0;
    const int32_t f = terms.frequency;
    double onSchedule = 0, issueFraction = 0, settlementFraction = 0;
    int32_t regularCoupons = 0, issueCoupons = 0, settlementCoupons = 0;
    // The flag picks the share of the coupon period measured: true for the part after the date,
    // false for the part before it. Failure is blamed on argument 8, the frequency.
    if (!CouponPeriodFraction(firstCoupon, maturity, f, terms.basis, false, onSchedule, regularCoupons) ||
        !CouponPeriodFraction(issue, firstCoupon, f, terms.basis, true, issueFraction, issueCoupons) ||
        !CouponPeriodFraction(settlement, firstCoupon, f, terms.basis, true, settlementFraction, settlementCoupons))
        return call.raiseArgumentOutOfRange(name, 8);
    // The first coupon must be a coupon date counted back from maturity.
    if (onSchedule != 0 && onSchedule != 1)
        return call.raiseArgumentOutOfRange(name, 4);

    // With issueCoupons 2, issueFraction 0.5, settlementCoupons 1 and settlementFraction 0.25,
    // issueToFirst is 1.5, settlementToFirst is -0.75 and accruedPeriods is 1.25.
    // settlementToFirst is held one period short of the distance, so it can be negative;
    // accruedPeriods equals issueToFirst - (settlementToFirst + 1).
    const double issueToFirst = (issueCoupons - 1) + issueFraction;
    const double settlementToFirst = (settlementCoupons - 2) + settlementFraction;
    const double accruedPeriods = issueFraction - settlementFraction + issueCoupons - settlementCoupons;
    OddFirstPriceFunctionCalculator price(terms.redemption, static_cast<uint32_t>(f),
                                          static_cast<uint32_t>(regularCoupons + 1), terms.rate / f,
                                          settlementToFirst, issueToFirst, accruedPeriods);
    if (call.getFunctionId() == OddFPriceId)
        return ReturnFiniteNumber(call, price.evaluate(terms.fifth));

    const double pr = terms.fifth;
    // Approximate years, used just for the starting guess, so the basis plays no part. The
    // conversion to double comes before the subtraction, which keeps it from overflowing int32_t.
    const double t = (static_cast<double>(maturity) - settlement) / 365.25;
    const double gap = pr - terms.redemption;
    // At a price equal to redemption the gap is 0 and the guess is the coupon rate itself. With
    // rate 0.06, t 10 and gap 5 it is 55 / 1026.25, about 0.0536: a premium starts the search
    // below the coupon rate.
    const double guess = (t * terms.rate * 100 - gap) / (0.25 * gap + 0.5 * t * gap + 100 * t);
    // Searches for the yield at which the same calculator gives the price pr. The solver gets a
    // pointer to the local calculator, which therefore has to stay in scope until findRoot
    // returns.
    FLSingleParameterFunctionRootSolver solver(pr, &price);
    double root = 0;
    if (!solver.findRoot(root, guess, FLRootTolerance))
        return call.raiseError(FinancialError::NumericMethodFailed);
    return ReturnFiniteNumber(call, root);
}

uint16_t FLFunctionOddLastPeriod(FLFunctionCall& call)
{
    const char16_t* name = MessageNameOf(call);
    int32_t settlement = 0, maturity = 0, lastInterest = 0;
    if (!ReadDayNumber(call, 1, settlement) || !ReadDayNumber(call, 2, maturity) ||
        !ReadDayNumber(call, 3, lastInterest))
        return 0;
    if (lastInterest >= settlement)
        return call.raiseArgumentMustBeEarlier(name, 3, 1);
    if (maturity <= settlement)
        return call.raiseArgumentMustBeEarlier(name, 1, 2);
    OddTerms terms;
    if (!ReadOddTerms(call, name, 4, terms))
        return 0;
    const int32_t f = terms.frequency;
    // The actual-day bases all count as actual/actual here.
    const bool thirty = terms.basis == DayCountBasis::UsThirty360 || terms.basis == DayCountBasis::EuropeanThirty360;
    const int32_t basis = thirty ? terms.basis : DayCountBasis::ActualActual;
    double settlementAccrued = 0, maturityFraction = 0;
    int32_t settlementCoupons = 0, maturityCoupons = 0;
    // The flag for maturity follows `thirty`, and g2 below undoes it, so g2 is the share of the
    // period before maturity in both cases. Changing one without the other would turn g2 into the
    // share after it.
    if (!CouponPeriodFraction(settlement, lastInterest, f, basis, false, settlementAccrued, settlementCoupons) ||
        !CouponPeriodFraction(maturity, lastInterest, f, basis, thirty, maturityFraction, maturityCoupons))
        return call.raiseArgumentOutOfRange(name, 7);
    const double g1 = 1 - settlementAccrued;
    const double g2 = thirty ? 1 - maturityFraction : maturityFraction;
    const int32_t between = settlementCoupons - maturityCoupons - 1;
    // Equals oddPeriod - accrued. With settlementAccrued 0.25, settlementCoupons 0,
    // maturityFraction 0.5 on an actual basis and maturityCoupons -1, the odd period is 1.5,
    // accrued is 0.25 and this is 1.25.
    const double settlementToMaturity = g2 + g1 + between;
    const double accrued = (1 - g1) - settlementCoupons;
    const double oddPeriod = g2 - maturityCoupons;
    const double coupon = 100 * terms.rate / f;
    const double base = oddPeriod * coupon + terms.redemption;
    // Interest is simple over the odd period, so price and yield invert each other without a
    // solver. Continuing those numbers with rate 0.06, yield 0.05, frequency 2 and redemption 100:
    // coupon 3, base 104.5, price 104.5 / 1.03125 - 0.75, about 100.58; the line below turns that
    // price back into 0.05.
    if (call.getFunctionId() == OddLPriceId)
        return ReturnFiniteNumber(call, base / (settlementToMaturity * terms.fifth / f + 1) - accrued * coupon);
    const double pr = terms.fifth;
    return ReturnFiniteNumber(call, ((base / (accrued * coupon + pr)) - 1) / settlementToMaturity * f);
}
