/*
 * Counts the elements of an array, or the days or seconds of a range, and reports them as amounts
 * in hundredths, so 3 elements go back as 300. The kind of argument 1 picks the path first; the
 * function id matters only for arrays, where the distinct count compares elements through the
 * shared element order. Arguments of an unsuitable kind raise BadFormulaCode.
 */
#include "formula/functions/arrays/FLArrayCounts.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/arrays/FLElementOrder.h"

#include <vector>

namespace {

constexpr int64_t RangeSecondsPerDay = 86400;

uint16_t countRange(FLFunctionCall& call, const FLEvalValue& range)
{
    const bool dates = range.elementKind == FLEvalKind::Date;
    if (!dates && range.elementKind != FLEvalKind::Time)
        return call.raiseError(FormulaError::BadFormulaCode);
    int64_t count = 0;
    // Without both ends the count stays 0, and the steps below can only lower it.
    if (range.hasLowerBound() && range.hasUpperBound() && range.lower && range.upper) {
        const int64_t lower = dates ? range.lower->date : range.lower->time;
        const int64_t upper = dates ? range.upper->date : range.upper->time;
        count = upper - lower + 1;
        // Times wrap at midnight: from 86390 to 10 gives 10 - 86390 + 1 = -86379, and a day added
        // makes 21 seconds. A date range stored backwards is not wrapped and ends up as 0.
        if (!dates && upper < lower)
            count += RangeSecondsPerDay;
    }
    if ((range.flags & FLRangeFlag::LowerIncluded) == 0)
        --count;
    if ((range.flags & FLRangeFlag::UpperIncluded) == 0)
        --count;
    // Excluding both ends of a one-day range gives 1 - 2 = -1, hence the floor at 0.
    return call.returnNumber(count > 0 ? static_cast<double>(count) * 100 : 0);
}

uint16_t countDistinct(FLFunctionCall& call, const FLEvalValue& array)
{
    const bool caseSensitive = ComparesCaseSensitively(call);
    std::vector<const FLEvalValue*> kept;
    kept.reserve(array.count);
    for (uint16_t i = 0; i < array.count; ++i) {
        const FLEvalValue* element = array.elements[i];
        if (!element)
            return call.raiseError(FormulaError::BadFormulaCode);
        bool seen = false;
        for (const FLEvalValue* other : kept) {
            int order = 0;
            // Elements that have no common order count as different, not as an error.
            if (CompareElements(*element, *other, caseSensitive, order) && order == 0) {
                seen = true;
                break;
            }
        }
        if (!seen)
            kept.push_back(element);
    }
    return call.returnNumber(static_cast<double>(kept.size()) * 100);
}

} // namespace

uint16_t ArrayCountFunction(FLFunctionCall& call)
{
    const FLEvalValue& argument = call.argument(1);
    if (argument.kind == FLEvalKind::Range)
        return countRange(call, argument);
    if (argument.kind != FLEvalKind::Array)
        return call.raiseError(FormulaError::BadFormulaCode);
    if (call.getFunctionId() == MathStringFunctionId::DistinctCount)
        return countDistinct(call, argument);
    return call.returnNumber(argument.count * 100.0);
}

uint16_t UBoundFunction(FLFunctionCall& call)
{
    const FLEvalValue& argument = call.argument(1);
    if (argument.kind != FLEvalKind::Array)
        return call.raiseError(FormulaError::BadFormulaCode);
    return call.returnNumber(argument.count * 100.0);
}
