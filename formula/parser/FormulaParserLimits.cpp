/*
 * Keeps the parser limits in one object shared by the whole program; a reference handed out
 * earlier shows a later change too.
 */
#include "formula/parser/FormulaParserLimits.h"

namespace {

FormulaParserLimits parserLimitsInForce;

} // namespace

const FormulaParserLimits& GetFormulaParserLimits()
{
    return parserLimitsInForce;
}

FormulaParserLimits SetFormulaParserLimits(const FormulaParserLimits& limits)
{
    // Copied before the overwrite, so that a caller can pass the returned value back to restore
    // it.
    const FormulaParserLimits previous = parserLimitsInForce;
    parserLimitsInForce = limits;
    if (parserLimitsInForce.maxNesting == 0)
        parserLimitsInForce.maxNesting = 1;
    if (parserLimitsInForce.maxStackBytes == 0)
        parserLimitsInForce.maxStackBytes = 1;
    return previous;
}
