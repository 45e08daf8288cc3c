/*
 * Maps function ids to their implementations through one constant table. The lookup and the list
 * of rows both use that table, so they cannot disagree.
 */
#include "formula/functions/strings/FLStringFunctions.h"

#include "formula/functions/FLGuardedFunction.h"
#include "formula/functions/strings/FLCharacterCodes.h"
#include "formula/functions/strings/FLStringArrays.h"
#include "formula/functions/strings/FLStringPieces.h"
#include "formula/functions/strings/FLStringSearch.h"
#include "formula/functions/strings/FLStringShapes.h"

namespace {

// The numbers after a function are its argument counts; they must match its body, which tests the
// count only for optional arguments. Some ids share a body that branches on getFunctionId: a new
// id given to StringShapeFunction without a case there raises BadFormulaCode, and one given to
// LeftRightFunction cuts from the right.
constexpr FLFunctionEntry stringFunctions[] = {
    {152, GuardedFunction<LengthFunction, 1>},
    {153, GuardedFunction<StringShapeFunction, 1>},
    {154, GuardedFunction<StringShapeFunction, 1>},
    {155, GuardedFunction<StringShapeFunction, 1>},
    {156, GuardedFunction<StringShapeFunction, 1>},
    {157, GuardedFunction<ProperCaseFunction, 1>},
    {164, GuardedFunction<ReplicateStringFunction, 2>},
    {165, GuardedFunction<MidFunction, 2, 3>},
    {166, GuardedFunction<InStrFunction, 2, 4>},
    {167, GuardedFunction<SpaceFunction, 1>},
    {168, GuardedFunction<StrCmpFunction, 2, 3>},
    {169, GuardedFunction<StringShapeFunction, 1>},
    {170, GuardedFunction<LeftRightFunction, 2>},
    {171, GuardedFunction<LeftRightFunction, 2>},
    {172, GuardedFunction<FilterFunction, 2, 4>},
    {173, GuardedFunction<ReplaceFunction, 3, 6>},
    {174, GuardedFunction<JoinFunction, 1, 2>},
    {175, GuardedFunction<SplitFunction, 1, 4>},
    {177, GuardedFunction<InStrRevFunction, 2, 4>},
    {178, GuardedFunction<StrReverseFunction, 1>},
    {180, GuardedFunction<ChrFunction, 1>},
    {181, GuardedFunction<ChrWFunction, 1>},
    {182, GuardedFunction<AscFunction, 1>},
    {183, GuardedFunction<AscWFunction, 1>},
};

} // namespace

FLBuiltInFunction FindStringFunction(uint16_t id)
{
    return FindFunctionEntry(stringFunctions, id);
}

FLFunctionEntries StringFunctionEntries()
{
    return stringFunctions;
}
