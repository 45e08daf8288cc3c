/*
 * Maps function ids to the choice, record-state, color and format-formula implementations through
 * one constant table, read both by the lookup and by the listing of the family.
 */
#include "formula/functions/choice/FLChoiceFunctions.h"

#include "formula/functions/FLGuardedFunction.h"
#include "formula/functions/choice/FLColorFunction.h"
#include "formula/functions/choice/FLFormatFormulaFunctions.h"
#include "formula/functions/choice/FLRecordStateFunctions.h"
#include "formula/functions/choice/FLValueChoice.h"

namespace {

// The three ids 9 to 11 share one implementation; the other rows have their own. A row added here
// reaches the lookup and the listing together, so neither needs a change.
constexpr FLFunctionEntry choiceFunctions[] = {
    {9, GuardedFunction<RecordPositionFunction, 0>},
    {10, GuardedFunction<RecordPositionFunction, 0>},
    {11, GuardedFunction<RecordPositionFunction, 0>},
    {12, GuardedFunction<DrillDownGroupLevelFunction, 0>},
    {82, GuardedFunction<ChooseFunction, 2, FLAnyArgumentCount>},
    {83, GuardedFunction<IIfFunction, 3>},
    {84, GuardedFunction<SwitchFunction, 2, FLAnyArgumentCount>},
    {230, GuardedFunction<ColorFunction, 3>},
    {321, GuardedFunction<DefaultAttributeFunction, 0>},
    {322, GuardedFunction<CurrentFieldValueFunction, 0>},
    {323, GuardedFunction<GridRowColumnValueFunction, 1>},
};

} // namespace

FLBuiltInFunction FindChoiceFunction(uint16_t id)
{
    return FindFunctionEntry(choiceFunctions, id);
}

FLFunctionEntries ChoiceFunctionEntries()
{
    return choiceFunctions;
}
