#pragma once
// The totals' view of a chart's value-grid definition: what the totaller
// reads of the chart while it fills the chart's value grid (kind, level,
// values, groups, highlighting of the chart style).
#include "totals/chartgrids/DSValueGridDefinitionView.h"

// Installs the view maker for charts and the chart totallers of detail
// data; returns the previous view maker.
DSValueGridDefinitionViewMaker InstallChartGridDefinitionView();
