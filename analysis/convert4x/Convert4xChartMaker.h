#pragma once
// The charts of 4.x reports: a chart of the report's groups (one level, or
// two when the old chart charted a second), its summarised field, its
// titles and the graph type its old chart type names.

// Installs the maker for the conversion of 4.x reports.
void installConvert4xChartMaker();
