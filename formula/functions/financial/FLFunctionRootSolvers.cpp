/*
 * Gives FLFunctionRootSolver the functions whose zeros answer the financial equations. The
 * constructors only store their terms, and evaluate works out the whole formula or sum anew for
 * the trial value, leaving the solver's own fields unchanged. Array amounts are divided by
 * FLHundredths on the way, while the annuity terms are used as passed.
 */
#include "formula/functions/financial/FLFunctionRootSolvers.h"

#include "formula/functions/financial/FinancialArguments.h"
#include "formula/values/FLEvalValue.h"

#include <cmath>

namespace {

constexpr double DaysPerYear = 365.0;

} // namespace

FLRateFunctionRootSolver::FLRateFunctionRootSolver(double nper, double pmt, double pv, double fv, double type)
    : m_nper(nper), m_pmt(pmt), m_pv(pv), m_fv(fv), m_type(type)
{
}

double FLRateFunctionRootSolver::evaluate(double r)
{
    const double q = std::pow(1 + r, m_nper);
    // The general formula would divide 0 by 0 here.
    if (r == 0)
        return m_pmt * m_nper + m_pv + m_fv;
    return (1 + r * m_type) * m_pmt * (q - 1) / r + m_pv * q + m_fv;
}

FLInternalRateOfReturnFunctionRootSolver::FLInternalRateOfReturnFunctionRootSolver(const FLEvalValue* values)
    : m_values(values)
{
}

double FLInternalRateOfReturnFunctionRootSolver::evaluate(double r)
{
    double discount = 1;
    double sum = 0;
    // At r = 0.1 the running product divides the first flow by 1.1 and the second by 1.21.
    for (uint16_t i = 0; i < m_values->count; ++i) {
        discount *= 1 + r;
        sum += m_values->elements[i]->amount / FLHundredths / discount;
    }
    return sum;
}

FLInternalRateOfReturnNonPeriodicFunctionRootSolver::FLInternalRateOfReturnNonPeriodicFunctionRootSolver(
    const FLEvalValue* values, const FLEvalValue* dates)
    : m_values(values), m_dates(dates)
{
}

double FLInternalRateOfReturnNonPeriodicFunctionRootSolver::evaluate(double r)
{
    if (m_values->count == 0)
        return 0;
    // Signed day numbers let a flow dated before the first have negative years, so that at a
    // positive rate it is compounded instead of discounted.
    const double first = static_cast<int32_t>(m_dates->elements[0]->date);
    double sum = 0;
    for (uint16_t i = 0; i < m_values->count; ++i) {
        const double years = (static_cast<int32_t>(m_dates->elements[i]->date) - first) / DaysPerYear;
        sum += m_values->elements[i]->amount / FLHundredths / std::pow(1 + r, years);
    }
    return sum;
}

FLSingleParameterFunctionRootSolver::FLSingleParameterFunctionRootSolver(double target,
                                                                         SingleParameterFunctionClass* function)
    : m_target(target), m_function(function)
{
}

double FLSingleParameterFunctionRootSolver::evaluate(double x)
{
    // The sign is the reverse of function(x) - target, which moves no zero.
    return m_target - m_function->evaluate(x);
}
