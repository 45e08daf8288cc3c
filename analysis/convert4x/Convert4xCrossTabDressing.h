#pragma once
// The look of a 4.x cross-tab's cell elements given to the cross-tab's own
// objects: its summary cells, its row and column labels and its group
// fields.
#include <cstdint>
#include <vector>

class RDCrossTabObject;
class RDReportObject;

// Dresses the cross-tab from `elements`, the objects its cells' elements
// became, in their stored order: each summary field object one summary
// cell from the last cell backwards, column by column; the text objects
// the labels of the rows from the first, then those of the columns from
// the last; the other field objects the group fields of the rows, then of
// the columns, from the first group. Objects left over dress nothing.
[[nodiscard]] uint32_t dressCrossTab4x(RDCrossTabObject& crossTab, const std::vector<RDReportObject*>& elements);
