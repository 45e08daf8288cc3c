#pragma once
// The computed grids of a report's cross-tabs for its formatted pages:
// while it lives, formatted cross-tabs find their grid here, computed once
// per cross-tab from the records the run's pass kept; formatted OLAP
// grids get their views bound to their cubes here.
#include <cstdint>
#include <map>

class DSCrossTabGrid;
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

private:
    ReportRun& run;
    std::map<RDCrossTabObject*, DSCrossTabGrid*> grids;
    CrossTabPageGrids* previousGrids;
};
