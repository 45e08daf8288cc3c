#include "formula/functions/math/FLMathFunctions.h"

#include "formula/functions/FLGuardedFunction.h"
#include "formula/functions/math/FLArithmeticFunctions.h"
#include "formula/functions/math/FLDecimalRounding.h"
#include "formula/functions/math/FLRomanNumerals.h"

namespace {

constexpr FLFunctionEntry mathFunctions[] = {
    {13, RemainderFunction},
    {14, AbsFunction},
    {15, IntFunction},
    {16, SgnFunction},
    {18, ElementaryFunction},
    {19, ElementaryFunction},
    {20, ElementaryFunction},
    {21, ElementaryFunction},
    {22, ElementaryFunction},
    {23, ElementaryFunction},
    {24, ElementaryFunction},
    {26, GuardedFunction<RomanFunction>},
    {86, RoundFunction},
    {87, TruncateFunction},
};

} // namespace

FLBuiltInFunction FindMathFunction(uint16_t id)
{
    return FindFunctionEntry(mathFunctions, id);
}
