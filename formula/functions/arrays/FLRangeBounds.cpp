/*
 * Answers whether a range has a given bound and whether it includes that bound, for one range or
 * an array of them. The function id selects the lower or upper side. The presence test reads the
 * bounds as stored and asks it of every element, while the inclusion test lets one element decide,
 * chosen and read after normalising.
 */
#include "formula/functions/arrays/FLRangeBounds.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/arrays/FLElementOrder.h"

namespace {

bool isRangeElement(const FLEvalValue* value)
{
    return value && value->kind == FLEvalKind::Range;
}

bool rangeHasBound(const FLEvalValue& range, bool lower)
{
    return lower ? range.hasLowerBound() : range.hasUpperBound();
}

} // namespace

uint16_t HasBoundFunction(FLFunctionCall& call)
{
    const bool lower = call.getFunctionId() == MathStringFunctionId::HasLowerBound;
    const FLEvalValue& argument = call.argument(1);
    if (argument.kind == FLEvalKind::Range)
        return call.returnBoolean(rangeHasBound(argument, lower));
    if (argument.kind != FLEvalKind::Array)
        return call.raiseError(FormulaError::BadFormulaCode);
    bool every = true;
    for (uint16_t i = 0; i < argument.count; ++i) {
        if (!isRangeElement(argument.elements[i]))
            return call.raiseError(FormulaError::BadFormulaCode);
        // The loop runs on after a missing bound, so a later element that is not a range still
        // raises the error.
        every = every && rangeHasBound(*argument.elements[i], lower);
    }
    return call.returnBoolean(every);
}

uint16_t IncludesBoundFunction(FLFunctionCall& call)
{
    const bool lower = call.getFunctionId() == MathStringFunctionId::IncludesLowerBound;
    const bool caseSensitive = ComparesCaseSensitively(call);
    const FLEvalValue& argument = call.argument(1);
    const FLEvalValue* chosen = &argument;
    if (argument.kind == FLEvalKind::Array) {
        if (argument.count == 0)
            return call.returnBoolean(true);
        // All elements are checked before the first is used, as the comparisons below dereference
        // them.
        for (uint16_t i = 0; i < argument.count; ++i)
            if (!isRangeElement(argument.elements[i]))
                return call.raiseError(FormulaError::BadFormulaCode);
        chosen = argument.elements[0];
        for (uint16_t i = 1; i < argument.count; ++i) {
            int order = 0;
            if (!CompareRangeEnds(*argument.elements[i], *chosen, !lower, caseSensitive, order))
                return call.raiseError(FormulaError::BadFormulaCode);
            // For the lower side, 5 to 9 followed by 2 to 7 moves the choice to the second range.
            // Strict tests leave the earlier of equal ends in place.
            if (lower ? order < 0 : order > 0)
                chosen = argument.elements[i];
        }
    } else if (argument.kind != FLEvalKind::Range) {
        return call.raiseError(FormulaError::BadFormulaCode);
    }
    const FLRangeEnds ends = NormalizedEnds(*chosen, caseSensitive);
    // A missing bound counts as not included, whatever its flag says.
    return call.returnBoolean(lower ? ends.hasLower && ends.lowerIncluded : ends.hasUpper && ends.upperIncluded);
}
