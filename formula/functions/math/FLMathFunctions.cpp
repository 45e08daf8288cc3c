/*
 * Binds the math function ids to their routines, each wrapped in GuardedFunction with its argument
 * counts, and offers the table for lookup and listing.
 */
#include "formula/functions/math/FLMathFunctions.h"

#include "formula/functions/FLGuardedFunction.h"
#include "formula/functions/math/FLArithmeticFunctions.h"
#include "formula/functions/math/FLDecimalRounding.h"
#include "formula/functions/math/FLRomanNumerals.h"

namespace {

// The counts must agree with what a routine reads: Remainder fetches arguments 1 and 2, while
// Round and Truncate accept one or two because places is optional. Ids 18 to 24 share
// ElementaryFunction, which switches on the id.
constexpr FLFunctionEntry mathFunctions[] = {
    {13, GuardedFunction<RemainderFunction, 2>},
    {14, GuardedFunction<AbsFunction, 1>},
    {15, GuardedFunction<IntFunction, 1>},
    {16, GuardedFunction<SgnFunction, 1>},
    {18, GuardedFunction<ElementaryFunction, 1>},
    {19, GuardedFunction<ElementaryFunction, 1>},
    {20, GuardedFunction<ElementaryFunction, 1>},
    {21, GuardedFunction<ElementaryFunction, 1>},
    {22, GuardedFunction<ElementaryFunction, 1>},
    {23, GuardedFunction<ElementaryFunction, 1>},
    {24, GuardedFunction<ElementaryFunction, 1>},
    {26, GuardedFunction<RomanFunction, 1, 2>},
    {86, GuardedFunction<RoundFunction, 1, 2>},
    {87, GuardedFunction<TruncateFunction, 1, 2>},
};

} // namespace

FLBuiltInFunction FindMathFunction(uint16_t id)
{
    return FindFunctionEntry(mathFunctions, id);
}

FLFunctionEntries MathFunctionEntries()
{
    return mathFunctions;
}
