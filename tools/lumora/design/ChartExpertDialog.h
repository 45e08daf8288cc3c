#pragma once
// `lumora design REPORT --dialog chart-expert [--object NAME]`: the chart
// expert for a new chart (none, or --object naming the cross-tab it is
// based on) or on an existing chart (--object naming it). On OK the chart
// is inserted or changed by one undoable command and the report saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunChartExpertDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
