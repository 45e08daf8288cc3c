#pragma once
// What a custom function with a string or string-array result keeps of
// its compile, for the string-size deduction to replay at every call with
// the call's argument sizes: the checked tree, and a use of each variable
// the tree names, so that the variables outlive the compile. The function's
// description holds it; copies of the description share it.
#include "formula/compiler/FLVariableUse.h"
#include "formula/tree/FLParseTreeNode.h"

struct FLCustomFunctionBody {
    FLNodePtr tree;
    FLVariableUses variables;
};
