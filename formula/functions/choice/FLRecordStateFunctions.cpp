/*
 * Answers questions about the report's current position by asking the call's report environment
 * and turning the reply into the call's result. Both functions first allow for a null environment
 * and answer it with a fixed value rather than an error.
 */
#include "formula/functions/choice/FLRecordStateFunctions.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringIds.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"

uint16_t RecordPositionFunction(FLFunctionCall& call)
{
    FLFormulaInterface* environment = call.getEnvironment();
    if (!environment)
        return call.returnBoolean(false);
    switch (call.getFunctionId()) {
    case MathStringFunctionId::InRepeatedGroupHeader:
        return call.returnBoolean(environment->isInRepeatedGroupHeader());
    case MathStringFunctionId::OnFirstRecord:
        return call.returnBoolean(environment->isOnFirstRecord());
    case MathStringFunctionId::OnLastRecord:
        return call.returnBoolean(environment->isOnLastRecord());
    default:
        // Reached when a call is routed here with an id that is none of the three tests.
        return call.raiseError(FormulaError::BadFormulaCode);
    }
}

uint16_t DrillDownGroupLevelFunction(FLFunctionCall& call)
{
    FLFormulaInterface* environment = call.getEnvironment();
    uint16_t level = 0;
    if (environment) {
        const uint32_t status = environment->getDrillDownGroupLevel(level);
        if (status != Status::Ok)
            return call.raiseError(status);
    }
    // Numbers travel in hundredths, so level 3 is returned as 300.
    return call.returnNumber(level * 100.0);
}
