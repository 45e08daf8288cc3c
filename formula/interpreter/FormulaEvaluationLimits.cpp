#include "formula/interpreter/FormulaEvaluationLimits.h"

namespace {

// Set by hosts before formulas run; read where a formula sets its limit.
FormulaEvaluationLimits limitsInForce;

} // namespace

const FormulaEvaluationLimits& GetFormulaEvaluationLimits()
{
    return limitsInForce;
}

FormulaEvaluationLimits SetFormulaEvaluationLimits(const FormulaEvaluationLimits& limits)
{
    const FormulaEvaluationLimits previous = limitsInForce;
    limitsInForce = limits;
    return previous;
}
