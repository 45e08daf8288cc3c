#pragma once
// What the variable and state tests share: a formula interface whose main
// report's variable manager, own state and parent state a test sets.
#include "report/formulas/FLFormulaInterface.h"

namespace variabletest {

class TestFormulaInterface : public FLFormulaInterface {
public:
    TestFormulaInterface() = default;

    FLFormulaVariableManager* getMainVariableManager() override { return mainManager; }
    FLFormulaState* getFormulaState() override { return ownState; }
    FLFormulaState* getParentFormulaState() override { return parentState; }
    uint32_t getJobId() override { return jobId; }

    FLFormulaVariableManager* mainManager = nullptr;
    FLFormulaState* ownState = nullptr;
    FLFormulaState* parentState = nullptr;
    uint32_t jobId = 0;
};

} // namespace variabletest
