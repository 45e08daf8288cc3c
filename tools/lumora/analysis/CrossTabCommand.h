#pragma once
// The host's cross-tab command: runs a report's first pass and prints the
// grids its groups' totallers computed for one of its cross-tabs, tab
// separated: a line of column headings, then one line per row with its
// heading, its cells and its total, the grand total last.
#include "tools/lumora/host/HostCommand.h"

#include <cstdint>
#include <vector>

class DSCrossTabGrid;
class RDCrossTabObject;
class ReportRun;

const std::vector<HostCommand>& CrossTabCommands();
// The grid of `object` computed from the records the run's pass kept, as
// the command prints it; the caller holds its one use.
[[nodiscard]] uint32_t ComputeRunCrossTabGrid(ReportRun& report, RDCrossTabObject& object, DSCrossTabGrid*& grid);
