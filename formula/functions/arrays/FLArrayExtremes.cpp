/*
 * Picks the largest or smallest element of an array, or the matching end of a range, and returns a
 * pool copy of it. The function id gives the direction and the report's case setting governs
 * strings. A range argument goes straight to its normalised end; an array is scanned once, and a
 * range that wins the scan is reduced to its end in the same way.
 */
#include "formula/functions/arrays/FLArrayExtremes.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/arrays/FLElementOrder.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// A copy of `bound`, or the default of `kind` standing in for a bound the
// range does not hold.
uint16_t returnBound(FLFunctionCall& call, const FLEvalValue* bound, bool present, uint32_t kind)
{
    FLEvalValue* value = nullptr;
    FLEvalValuePool& pool = call.getPool();
    if (present && bound) {
        // A pool failure ends the call with 0 and raises nothing here.
        if (pool.copyValue(*bound, value) != Status::Ok)
            return 0;
        return call.returnValue(value);
    }
    if (pool.allocValue(kind, 0, value) != Status::Ok)
        return 0;
    // A DateTime passes both this test and the next, so its two words are both set to the null
    // marker.
    if (kind == FLEvalKind::Date || kind == FLEvalKind::DateTime)
        value->date = FLNullDateTimeWord;
    if (kind == FLEvalKind::Time || kind == FLEvalKind::DateTime)
        value->time = FLNullDateTimeWord;
    return call.returnValue(value);
}

uint16_t returnRangeEnd(FLFunctionCall& call, const FLEvalValue& range, bool maximum, bool caseSensitive)
{
    const FLRangeEnds ends = NormalizedEnds(range, caseSensitive);
    if (maximum)
        return returnBound(call, ends.upper, ends.hasUpper, range.elementKind);
    return returnBound(call, ends.lower, ends.hasLower, range.elementKind);
}

} // namespace

uint16_t ArrayExtremeFunction(FLFunctionCall& call)
{
    const bool maximum = call.getFunctionId() == MathStringFunctionId::Maximum;
    const bool caseSensitive = ComparesCaseSensitively(call);
    const FLEvalValue& argument = call.argument(1);
    if (argument.kind == FLEvalKind::Range)
        return returnRangeEnd(call, argument, maximum, caseSensitive);
    if (argument.kind != FLEvalKind::Array)
        return call.raiseError(FormulaError::BadFormulaCode);
    if (argument.count == 0)
        return call.raiseError(MathStringError::ArrayTooSmall, u"0");
    const FLEvalValue* chosen = argument.elements[0];
    // A null first element stops the loop at once and is reported after it.
    for (uint16_t i = 1; i < argument.count && chosen; ++i) {
        const FLEvalValue* element = argument.elements[i];
        int order = 0;
        // Ranges are weighed by the end the result is taken from.
        const bool compared = element && (chosen->kind == FLEvalKind::Range
                                              ? CompareRangeEnds(*element, *chosen, maximum, caseSensitive, order)
                                              : CompareElements(*element, *chosen, caseSensitive, order));
        if (!compared)
            return call.raiseError(FormulaError::BadFormulaCode);
        // The strict test keeps the earlier of equals: for the maximum of 3, 7, 7 the second
        // element stays chosen.
        if (maximum ? order > 0 : order < 0)
            chosen = element;
    }
    if (!chosen)
        return call.raiseError(FormulaError::BadFormulaCode);
    if (chosen->kind == FLEvalKind::Range)
        return returnRangeEnd(call, *chosen, maximum, caseSensitive);
    FLEvalValue* copy = nullptr;
    if (call.getPool().copyValue(*chosen, copy) != Status::Ok)
        return 0;
    return call.returnValue(copy);
}
