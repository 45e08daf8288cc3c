#include "formula/variables/FLFormulaVariableSet.h"

#include "formula/variables/FLFormulaVariable.h"

IMPLEMENT_DYNAMIC(FLFormulaVariableSetBase, CSObjectArray)
IMPLEMENT_DYNAMIC(FLFormulaVariableSet, FLFormulaVariableSetBase)

FLFormulaVariable* FLFormulaVariableSet::variableAt(int32_t index) const
{
    return static_cast<FLFormulaVariable*>(getAt(index));
}

bool FLFormulaVariableSet::containsVariable(const FLFormulaVariable* variable) const
{
    return find(variable) >= 0;
}

bool FLFormulaVariableSet::addVariable(FLFormulaVariable* variable)
{
    if (!variable || containsVariable(variable))
        return false;
    return add(variable);
}

bool FLFormulaVariableSet::removeVariable(FLFormulaVariable* variable)
{
    const int32_t index = find(variable);
    if (index < 0)
        return false;
    removeAt(index);
    return true;
}
