#pragma once
// The computed grid of a cross-tab: the data source's saved records
// totalled by the cross-tab's groupings and summaries, as the record
// exports and the command line read it.
#include <cstdint>
#include <vector>

class DSCrossTabGrid;
class DSDataSource;
class RDCrossTabObject;
class RDGroupOptions;

// The grid with one use for the caller (release it). `rows` replaces the
// definition's row groupings' options (a cut of this computation alone;
// null keeps the definition's). 14596 for a cross-tab without definition or
// with a summary that is not a summary field.
[[nodiscard]] uint32_t ComputeCrossTabGrid(DSDataSource& source, RDCrossTabObject& object,
    const std::vector<const RDGroupOptions*>* rows, DSCrossTabGrid*& grid);
