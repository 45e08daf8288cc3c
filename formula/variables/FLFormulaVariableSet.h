#pragma once
// A set of variables without duplicates, neither owned nor counted: what a
// formula refers to, or what a state is filled with.
#include "foundation/containers/CSObArray.h"

class FLFormulaVariable;

class FLFormulaVariableSetBase : public CSObjectArray {
    DECLARE_DYNAMIC(FLFormulaVariableSetBase)
public:
    FLFormulaVariableSetBase() = default;
};

class FLFormulaVariableSet : public FLFormulaVariableSetBase {
    DECLARE_DYNAMIC(FLFormulaVariableSet)
public:
    FLFormulaVariableSet() = default;

    // The index must be valid.
    FLFormulaVariable* variableAt(int32_t index) const;
    bool containsVariable(const FLFormulaVariable* variable) const;
    // False when the variable is there already or the set cannot grow.
    bool addVariable(FLFormulaVariable* variable);
    // False when it is not there.
    bool removeVariable(FLFormulaVariable* variable);
};
