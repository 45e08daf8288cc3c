#pragma once
// Deep copies of parse trees.
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>

// A copy of `node` and of every child it owns, with holds of their own;
// none for no node. 29322 when the tree is deeper than the tree limits
// allow, 14594 without memory; on failure `copy` is empty and nothing of
// the partial copy is left.
[[nodiscard]] uint32_t DeepCopyNode(const FLParseTreeNode* node, FLNodePtr& copy);
