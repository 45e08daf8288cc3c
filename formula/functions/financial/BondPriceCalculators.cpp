/*
 * Prices a bond from a trial yield with closed geometric sums, so the cost does not grow with the
 * number of coupons. The constructors store the terms and evaluate only reads them, which lets a
 * root solver call one object repeatedly with different yields. Both formulas discount the coupons
 * and the redemption, then subtract the interest accrued up to settlement.
 */
#include "formula/functions/financial/BondPriceCalculators.h"

#include <cmath>

PriceFunctionCalculator::PriceFunctionCalculator(double accruedFraction, double redemption, double rate,
                                                 uint32_t frequency, uint32_t couponCount)
    : m_accruedFraction(accruedFraction), m_redemption(redemption), m_rate(rate), m_frequency(frequency),
      m_couponCount(couponCount)
{
}

double PriceFunctionCalculator::evaluate(double yield)
{
    const double coupon = 100 * m_rate / m_frequency;
    const double q = 1 + yield / m_frequency;
    const double n = m_couponCount;
    // Kept for a zero yield, where v is 1 and the closed sum would be 0 / 0.
    double coupons = n * coupon;
    if (yield != 0) {
        // The sum over k = 1..n of the coupon discounted by q^(k - a).
        const double v = 1 / q;
        coupons = coupon * std::pow(q, m_accruedFraction) * ((1 - std::pow(v, n + 1)) / (1 - v) - 1);
    }
    return m_redemption / std::pow(q, n - m_accruedFraction) + coupons - coupon * m_accruedFraction;
}

OddFirstPriceFunctionCalculator::OddFirstPriceFunctionCalculator(double redemption, uint32_t frequency,
                                                                 uint32_t couponCount, double couponRate,
                                                                 double settlementToFirst, double issueToFirst,
                                                                 double accruedPeriods)
    : m_redemption(redemption), m_couponRate(couponRate), m_settlementToFirst(settlementToFirst),
      m_issueToFirst(issueToFirst), m_accruedPeriods(accruedPeriods), m_frequency(frequency),
      m_couponCount(couponCount)
{
}

double OddFirstPriceFunctionCalculator::evaluate(double yield)
{
    const double q = 1 + yield / m_frequency;
    const double v = 1 / q;
    const double n = m_couponCount;
    const double coupon = 100 * m_couponRate;
    // The first coupon is scaled by the length of its odd period. Coupon k is discounted over
    // m_settlementToFirst + k periods, hence the + 1 here; the later sum drops the terms 1 and v
    // so as not to count this coupon twice.
    const double firstCoupon = coupon * m_issueToFirst / std::pow(q, m_settlementToFirst + 1);
    const double redemption = m_redemption / std::pow(q, n + m_settlementToFirst);
    // Coupons 2 to n.
    const double laterCoupons =
        std::pow(q, -m_settlementToFirst) * coupon * ((1 - std::pow(v, n + 1)) / (1 - v) - 1 - v);
    return firstCoupon + redemption + laterCoupons - m_accruedPeriods * coupon;
}
