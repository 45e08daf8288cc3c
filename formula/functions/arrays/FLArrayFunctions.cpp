/*
 * Maps function ids to the array and range implementations through one constant table, which
 * serves both the lookup by id and the listing of the family.
 */
#include "formula/functions/arrays/FLArrayFunctions.h"

#include "formula/functions/FLGuardedFunction.h"
#include "formula/functions/arrays/FLArrayCounts.h"
#include "formula/functions/arrays/FLArrayExtremes.h"
#include "formula/functions/arrays/FLArraySummaries.h"
#include "formula/functions/arrays/FLRangeBounds.h"

namespace {

// Several ids share one implementation, which reads the id from the call to decide what to
// compute. Changing an id here therefore needs a matching change in the ids that implementation
// tests, or it takes the wrong branch.
constexpr FLFunctionEntry arrayFunctions[] = {
    {88, GuardedFunction<HasBoundFunction, 1>},
    {89, GuardedFunction<HasBoundFunction, 1>},
    {90, GuardedFunction<IncludesBoundFunction, 1>},
    {91, GuardedFunction<IncludesBoundFunction, 1>},
    {92, GuardedFunction<ArraySummaryFunction, 1>},
    {93, GuardedFunction<ArraySummaryFunction, 1>},
    {94, GuardedFunction<ArraySummaryFunction, 1>},
    {95, GuardedFunction<ArraySummaryFunction, 1>},
    {96, GuardedFunction<ArraySummaryFunction, 1>},
    {97, GuardedFunction<ArraySummaryFunction, 1>},
    {98, GuardedFunction<ArrayExtremeFunction, 1>},
    {99, GuardedFunction<ArrayExtremeFunction, 1>},
    {100, GuardedFunction<ArrayCountFunction, 1>},
    {101, GuardedFunction<ArrayCountFunction, 1>},
    {176, GuardedFunction<UBoundFunction, 1>},
};

} // namespace

FLBuiltInFunction FindArrayFunction(uint16_t id)
{
    return FindFunctionEntry(arrayFunctions, id);
}

FLFunctionEntries ArrayFunctionEntries()
{
    return arrayFunctions;
}
