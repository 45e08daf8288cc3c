#include "formula/simplifier/FoldableFunctions.h"

#include "formula/tree/FLNodeKind.h"

#include <cstddef>

namespace {

struct FunctionIdRange {
    uint32_t first;
    uint32_t last;
};

// Pure functions: math, financial, choice, rounding and array functions,
// conversions, string functions, the date parts and Color.
constexpr FunctionIdRange AlwaysFoldableIds[] = {
    {13, 16}, {18, 24}, {26, 84}, {86, 101}, {117, 129}, {142, 144}, {148, 183}, {230, 230},
};

// Timer, CurrentTime, CurrentDate, CurrentDateTime, the date ranges that
// count from today, and custom functions.
constexpr FunctionIdRange TimeDependentIds[] = {
    {130, 130}, {145, 147}, {186, 212}, {FLCustomFunctionId, FLCustomFunctionId},
};

template <size_t N>
bool inFunctionIdRanges(const FunctionIdRange (&ranges)[N], uint32_t id)
{
    for (const FunctionIdRange& range : ranges) {
        if (id >= range.first && id <= range.last)
            return true;
    }
    return false;
}

} // namespace

bool IsFoldableFunction(uint32_t functionId, bool foldTimeDependent)
{
    return inFunctionIdRanges(AlwaysFoldableIds, functionId) ||
           (foldTimeDependent && inFunctionIdRanges(TimeDependentIds, functionId));
}
