#pragma once
// `lumora design REPORT --dialog chart-style --object CHART --page PAGE`:
// the chart expert's Type, Axes, Options and Text pages on a copy of the
// chart's style, which OK gives the chart; it prints the chart's style as it
// is after the dialog.
#include "tools/lumora/design/DesignDialogs.h"

int RunChartStylePagesDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
