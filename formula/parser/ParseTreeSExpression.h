#pragma once
// A parse tree written as one S-expression, for the host's parse command
// and for tests: an inner node is "(name child child)", a leaf its value.
// Numbers show their amount ("1.5"), strings their text in double quotes,
// booleans True or False, date-times "#day time#" with the day number and
// seconds ("-" for no date), fields "{name}", functions and names their
// text, declared variables "name:type" and whole numbers "int:5".
#include "formula/tree/FLParseTreeNode.h"

// Empty text for no tree. Stops at the tree limits' depth with "...".
CString ParseTreeToSExpression(const FLParseTreeNode* tree);
// The name an inner node of `kind` shows.
const char16_t* NodeKindSExpressionName(uint32_t kind);
