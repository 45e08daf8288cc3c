#pragma once
// A walk over every node of a parse tree in text order: a node, then its
// first child's subtree, then its second's. It keeps its own stack, so a
// tree of any depth can be walked.
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>
#include <functional>

// Calls `visit` for each node of `root`'s subtree (none for no root); a
// node for which it answers false is visited but its children are not.
// 14594 "Memory full." (recorded) when the stack cannot grow.
[[nodiscard]] uint32_t WalkParseTree(FLParseTreeNode* root, const std::function<bool(FLParseTreeNode&)>& visit);
