#pragma once
// The data refresh of a chart or map whose values come from an OLAP grid,
// which the grid runs for its dependent charts.
#include <cstdint>

class RDOlapGridObject;
class RDReportObject;

// `dependent` set when `object` is a chart or map whose OLAP value grid is
// based on `grid` and, with `onlyFlagged`, has taken new dimensions since
// its last refresh (the flag is cleared). Its value grid is then brought in
// step with the grid (followGrid) and the document's instances and value
// grids of the object are dropped, to be made again when next printed; the
// status of the first failing step.
[[nodiscard]] uint32_t RefreshOlapDependentChart(RDReportObject& object, RDOlapGridObject& grid, bool onlyFlagged,
    bool& dependent);
// Installs RefreshOlapDependentChart as the OLAP grids' refresh of their
// dependent charts.
void InstallOlapDependentChartRefresh();
