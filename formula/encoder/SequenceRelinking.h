#pragma once
// Statement sequences as the encoder walks them. The parsers nest a run of
// statements to the left, ((a; b); c); the encoder wants every sequence's
// first part to be one statement and the run to go down the second parts,
// (a; (b; c)), so that it can emit a run of any length in a loop.
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>

// Rotates every sequence of the tree whose first part is a sequence until
// none is, in place and without recursion. Each rotated node takes the
// type, size and end of the sequence it now ends, and starts where its
// first statement does. 14594 "Memory full." (recorded) when the walk's
// own list cannot grow; the tree is then still whole, partly relinked.
[[nodiscard]] uint32_t RelinkSequences(FLParseTreeNode* root);
