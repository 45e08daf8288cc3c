#pragma once
// `lumora design REPORT --dialog chart-colours --object NAME`: the chart
// colour format dialog on the chart's colour conditions; it prints what
// "Value of:" offered, and on OK the chart's conditions, which the chart
// takes at once, before the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunChartColoursDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
