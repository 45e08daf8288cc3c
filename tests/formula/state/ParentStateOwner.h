#pragma once
// The owner of a formula state, giving the state that a test names as its
// parent.
#include "formula/state/FLFormulaStateOwner.h"

class ParentStateOwner : public FLFormulaStateOwner {
public:
    FLFormulaState* getParentFormulaState() override { return parent; }
    FLFormulaState* parent = nullptr;
};
