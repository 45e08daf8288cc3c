#include "formula/tree/FormulaTreeLimits.h"

namespace {

// Set by hosts before formulas are compiled; read by every walk.
FormulaTreeLimits limitsInForce;

} // namespace

const FormulaTreeLimits& GetFormulaTreeLimits()
{
    return limitsInForce;
}

FormulaTreeLimits SetFormulaTreeLimits(const FormulaTreeLimits& limits)
{
    const FormulaTreeLimits previous = limitsInForce;
    limitsInForce = limits;
    if (limitsInForce.maxDepth == 0)
        limitsInForce.maxDepth = 1;
    if (limitsInForce.maxStackBytes == 0)
        limitsInForce.maxStackBytes = 1;
    return previous;
}
