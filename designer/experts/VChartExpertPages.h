#pragma once
// Where the chart expert's style pages (Type, Axes, Options, Text) and the
// OLAP layout of its Data page are made: the one place that decides which
// classes fill those slots.
#include "designer/experts/VAnalysisExpertDataOptionsBase.h"
#include "designer/experts/VChartExpertStylePage.h"

#include <memory>

struct ChartExpertStylePages {
    std::unique_ptr<VChartExpertStylePage> type;
    std::unique_ptr<VChartExpertStylePage> axes;
    std::unique_ptr<VChartExpertStylePage> options;
    std::unique_ptr<VChartExpertStylePage> text;
};

ChartExpertStylePages CreateChartExpertStylePages();
std::unique_ptr<VAnalysisExpertDataOptionsBase> CreateChartExpertOlapOptions();
