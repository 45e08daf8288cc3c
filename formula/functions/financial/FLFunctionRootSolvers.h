#pragma once
// The equations the built-in functions solve with FLFunctionRootSolver:
// the annuity equation (Rate), the net present value of periodic flows
// (IRR) and of dated flows (XIRR), and the price of a bond as a function of
// its yield (Yield, OddFYield).
#include "formula/functions/financial/FLFunctionRootSolver.h"

struct FLEvalValue;

// (1 + r x type) x pmt x ((1 + r)^nper - 1) / r + pv x (1 + r)^nper + fv,
// or pmt x nper + pv + fv at r = 0; all in true units.
class FLRateFunctionRootSolver : public FLFunctionRootSolver {
public:
    FLRateFunctionRootSolver(double nper, double pmt, double pv, double fv, double type);
    double evaluate(double r) override;

private:
    double m_nper;
    double m_pmt;
    double m_pv;
    double m_fv;
    double m_type;
};

// The sum over i = 1..n of v(i) / (1 + r)^i: the first flow is discounted
// one period, which moves no zero. `values` is an array of numbers or
// currency amounts in hundredths, read in true units; it must outlive the
// solver, which does not own it.
class FLInternalRateOfReturnFunctionRootSolver : public FLFunctionRootSolver {
public:
    explicit FLInternalRateOfReturnFunctionRootSolver(const FLEvalValue* values);
    double evaluate(double r) override;

private:
    const FLEvalValue* m_values;
};

// The sum over i of v(i) / (1 + r)^((d(i) - d(0)) / 365), d(0) the first
// date. `values` as above; `dates` an array of as many dates or date-times
// (only the day numbers count). Neither is owned.
class FLInternalRateOfReturnNonPeriodicFunctionRootSolver : public FLFunctionRootSolver {
public:
    FLInternalRateOfReturnNonPeriodicFunctionRootSolver(const FLEvalValue* values, const FLEvalValue* dates);
    double evaluate(double r) override;

private:
    const FLEvalValue* m_values;
    const FLEvalValue* m_dates;
};

// A function of one real variable, such as a bond's price by its yield.
class SingleParameterFunctionClass {
public:
    virtual ~SingleParameterFunctionClass() = default;
    virtual double evaluate(double x) = 0;
};

// Solves function(x) = target; `function` is not owned.
class FLSingleParameterFunctionRootSolver : public FLFunctionRootSolver {
public:
    FLSingleParameterFunctionRootSolver(double target, SingleParameterFunctionClass* function);
    double evaluate(double x) override;

private:
    double m_target;
    SingleParameterFunctionClass* m_function;
};
