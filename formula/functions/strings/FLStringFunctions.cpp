#include "formula/functions/strings/FLStringFunctions.h"

#include "formula/functions/FLGuardedFunction.h"
#include "formula/functions/strings/FLCharacterCodes.h"
#include "formula/functions/strings/FLStringArrays.h"
#include "formula/functions/strings/FLStringPieces.h"
#include "formula/functions/strings/FLStringSearch.h"
#include "formula/functions/strings/FLStringShapes.h"

namespace {

constexpr FLFunctionEntry stringFunctions[] = {
    {152, GuardedFunction<LengthFunction>},
    {153, GuardedFunction<StringShapeFunction>},
    {154, GuardedFunction<StringShapeFunction>},
    {155, GuardedFunction<StringShapeFunction>},
    {156, GuardedFunction<StringShapeFunction>},
    {157, GuardedFunction<ProperCaseFunction>},
    {164, GuardedFunction<ReplicateStringFunction>},
    {165, GuardedFunction<MidFunction>},
    {166, GuardedFunction<InStrFunction>},
    {167, GuardedFunction<SpaceFunction>},
    {168, GuardedFunction<StrCmpFunction>},
    {169, GuardedFunction<StringShapeFunction>},
    {170, GuardedFunction<LeftRightFunction>},
    {171, GuardedFunction<LeftRightFunction>},
    {172, GuardedFunction<FilterFunction>},
    {173, GuardedFunction<ReplaceFunction>},
    {174, GuardedFunction<JoinFunction>},
    {175, GuardedFunction<SplitFunction>},
    {177, GuardedFunction<InStrRevFunction>},
    {178, GuardedFunction<StrReverseFunction>},
    {180, GuardedFunction<ChrFunction>},
    {181, GuardedFunction<ChrWFunction>},
    {182, GuardedFunction<AscFunction>},
    {183, GuardedFunction<AscWFunction>},
};

} // namespace

FLBuiltInFunction FindStringFunction(uint16_t id)
{
    return FindFunctionEntry(stringFunctions, id);
}
