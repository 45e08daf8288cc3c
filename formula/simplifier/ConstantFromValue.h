#pragma once
// Turning a value the evaluator computed back into parse-tree constants:
// how the simplifier puts a folded subtree's value in its place.
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>

struct FLEvalValue;

// A constant node spanning `start` to `end` with `value`: a number (kind 3),
// currency (94), whole number (95, typed number), boolean, date, time,
// date-time or string constant, the range constant of the bounds' kind
// (both bounds and the bound byte copied), or for an array an array
// literal of list cells holding such constants. 0 with `node` set; 14596
// "Not supported." (not recorded) for a value of no such kind (a free
// record, a range of booleans, an array inside an array); 14594 (recorded)
// without memory. `node` is empty on failure.
[[nodiscard]] uint32_t MakeConstantNode(const FLEvalValue& value, uint32_t start, uint32_t end, FLNodePtr& node);
