#include "formula/functions/choice/FLChoiceFunctions.h"

#include "formula/functions/FLGuardedFunction.h"
#include "formula/functions/choice/FLColorFunction.h"
#include "formula/functions/choice/FLFormatFormulaFunctions.h"
#include "formula/functions/choice/FLRecordStateFunctions.h"
#include "formula/functions/choice/FLValueChoice.h"

namespace {

constexpr FLFunctionEntry choiceFunctions[] = {
    {9, RecordPositionFunction},
    {10, RecordPositionFunction},
    {11, RecordPositionFunction},
    {12, DrillDownGroupLevelFunction},
    {82, GuardedFunction<ChooseFunction>},
    {83, GuardedFunction<IIfFunction>},
    {84, GuardedFunction<SwitchFunction>},
    {230, ColorFunction},
    {321, GuardedFunction<DefaultAttributeFunction>},
    {322, GuardedFunction<CurrentFieldValueFunction>},
    {323, GuardedFunction<GridRowColumnValueFunction>},
};

} // namespace

FLBuiltInFunction FindChoiceFunction(uint16_t id)
{
    return FindFunctionEntry(choiceFunctions, id);
}
