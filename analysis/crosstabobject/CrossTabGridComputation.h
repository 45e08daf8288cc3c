#pragma once
// A cross-tab's grid computed from the records a data source's pass kept,
// in their order, as printing it shows them.
#include <cstdint>
#include <vector>

class DSCrossTabGrid;
class DSDataSource;
class RDCrossTabObject;
class RDGroupOptions;

// Totals `crossTab`'s summaries over the saved records of `dataSource`,
// grouping the rows by `rows` (the cross-tab's own row groupings, or a
// cut of them for one printing) and the columns by the cross-tab's column
// groupings. The caller releases `grid`. 14596 for a cross-tab without a
// definition or with a summary that is not a summary field.
[[nodiscard]] uint32_t ComputeCrossTabGrid(RDCrossTabObject& crossTab, const std::vector<const RDGroupOptions*>& rows,
    DSDataSource& dataSource, DSCrossTabGrid*& grid);

// The same with the cross-tab's own row groupings.
[[nodiscard]] uint32_t ComputeCrossTabGrid(RDCrossTabObject& crossTab, DSDataSource& dataSource, DSCrossTabGrid*& grid);
