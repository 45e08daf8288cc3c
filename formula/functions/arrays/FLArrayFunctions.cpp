#include "formula/functions/arrays/FLArrayFunctions.h"

#include "formula/functions/FLGuardedFunction.h"
#include "formula/functions/arrays/FLArrayCounts.h"
#include "formula/functions/arrays/FLArrayExtremes.h"
#include "formula/functions/arrays/FLArraySummaries.h"
#include "formula/functions/arrays/FLRangeBounds.h"

namespace {

constexpr FLFunctionEntry arrayFunctions[] = {
    {88, HasBoundFunction},
    {89, HasBoundFunction},
    {90, IncludesBoundFunction},
    {91, IncludesBoundFunction},
    {92, GuardedFunction<ArraySummaryFunction>},
    {93, GuardedFunction<ArraySummaryFunction>},
    {94, GuardedFunction<ArraySummaryFunction>},
    {95, GuardedFunction<ArraySummaryFunction>},
    {96, GuardedFunction<ArraySummaryFunction>},
    {97, GuardedFunction<ArraySummaryFunction>},
    {98, ArrayExtremeFunction},
    {99, ArrayExtremeFunction},
    {100, GuardedFunction<ArrayCountFunction>},
    {101, GuardedFunction<ArrayCountFunction>},
    {176, UBoundFunction},
};

} // namespace

FLBuiltInFunction FindArrayFunction(uint16_t id)
{
    return FindFunctionEntry(arrayFunctions, id);
}
