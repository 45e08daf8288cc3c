#pragma once
// The chart expert run for a new chart (insertChart of the designer report
// interface) or for an existing one (a chart's own format member): the
// expert opens modally on the chart, its style and the report; once the
// user confirms, its answers are applied and the style's graph type is
// pushed to the chart engine when the user chose another one.
#include "automation/designer/DesignerReportExperts.h"

// True when the user confirmed and the answers were applied. `chart` is
// none for a new chart, whose data then comes back in `answers.grid` (the
// caller's); a cancel or a failing apply leaves no grid behind. Callers
// pass 0 as `flag`.
bool RunChartExpert(RDReportDocument& document, RDReportObject* forObject, RDChartStyle& style,
    RDChartDefinition* chart, ChartExpertAnswers& answers, int32_t flag);
