#pragma once
// A coupon bond's price per 100 face value as a function of its yield, in
// true units: the closed formulas behind Price and OddFPrice, and what
// Yield and OddFYield solve (FLSingleParameterFunctionRootSolver).
#include "formula/functions/financial/FLFunctionRootSolvers.h"

#include <cstdint>

// A bond with regular coupon periods; `accruedFraction` is the share of the
// settlement's coupon period already past, `couponCount` the coupons left.
class PriceFunctionCalculator : public SingleParameterFunctionClass {
public:
    PriceFunctionCalculator(double accruedFraction, double redemption, double rate, uint32_t frequency,
                            uint32_t couponCount);
    double evaluate(double yield) override;

private:
    double m_accruedFraction;
    double m_redemption;
    double m_rate;
    uint32_t m_frequency;
    uint32_t m_couponCount;
};

// A bond with an odd first period, in coupon periods: from settlement to
// the first coupon (less one), from issue to the first coupon, and from
// issue to settlement; `couponRate` is the annual rate over the frequency.
class OddFirstPriceFunctionCalculator : public SingleParameterFunctionClass {
public:
    OddFirstPriceFunctionCalculator(double redemption, uint32_t frequency, uint32_t couponCount, double couponRate,
                                    double settlementToFirst, double issueToFirst, double accruedPeriods);
    double evaluate(double yield) override;

private:
    double m_redemption;
    double m_couponRate;
    double m_settlementToFirst;
    double m_issueToFirst;
    double m_accruedPeriods;
    uint32_t m_frequency;
    uint32_t m_couponCount;
};
