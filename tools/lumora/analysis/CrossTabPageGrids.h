#pragma once
// The computed grids of a report's cross-tabs for its formatted pages:
// while it lives, formatted cross-tabs find their grid here, computed once
// per cross-tab from the records the run's pass kept; one in a detail or
// page section shows the grid of its printing (the group the formatted
// record lies in). Formatted OLAP grids get their views bound to their
// cubes here.
#include <cstdint>
#include <map>
#include <set>

class DSCrossTabGrid;
class DSDataContext;
class RDCrossTabObject;
class ReportRun;

class CrossTabPageGrids {
public:
    // Installs the finder of formatted cross-tabs; one at a time.
    explicit CrossTabPageGrids(ReportRun& report);
    // Puts the previous finder back and releases the grids.
    ~CrossTabPageGrids();
    CrossTabPageGrids(const CrossTabPageGrids&) = delete;
    CrossTabPageGrids& operator=(const CrossTabPageGrids&) = delete;

    // The grid of `crossTab`, computed on first use; none when it cannot be.
    DSCrossTabGrid* gridOf(RDCrossTabObject& crossTab);
    // The grid `crossTab` shows at the record `record` stands on: its
    // printing's grid for one in a detail or page section, else gridOf.
    DSCrossTabGrid* gridAt(RDCrossTabObject& crossTab, DSDataContext* record);

private:
    // The grid of the printing at `record`'s record, a use held here.
    DSCrossTabGrid* printingGridOf(RDCrossTabObject& crossTab, DSDataContext& record);

    ReportRun& run;
    std::map<RDCrossTabObject*, DSCrossTabGrid*> grids;
    std::set<DSCrossTabGrid*> printingGrids;
    CrossTabPageGrids* previousGrids;
};
