#pragma once
// The parsed copy of a selection formula from which the server's field
// ranges are built, rewritten into the comparisons of fields with constants
// that ranges express: a parameter with one value becomes that value (a
// parameter with several, the list an "in" compares with), and a condition
// on the year of a date field, or on its month where the same "and" fixes
// its year, becomes the range of dates it holds on the field itself. The
// formula the engine evaluates is not touched; a rewrite only lets more of
// the same selection reach the server.
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>

class DSDataSourceParameters;

// Rewrites `tree` in place (none: nothing); `parameters` (none: no values)
// are the data source's. Nodes deeper than a bound are left as they are.
// 14594 when memory runs out, the tree then as far as it was rewritten.
[[nodiscard]] uint32_t RewriteSelectionForServer(FLNodePtr& tree, const DSDataSourceParameters* parameters);
