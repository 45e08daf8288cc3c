#pragma once
// The history steps on charts, as the designer's chart expert and its graph
// object's dialogs run them: a chart inserted, and a chart's type changed
// on a copy of its graph that then replaces the chart's. A NAME is a
// chart's name as `lumora info` shows it; a SECTION the section's index in
// the report's list of all sections; FAMILY,CODE the chart engine's type
// as `lumora chart info` shows it.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const ChartStepOperands
    = "type NAME FAMILY,CODE | insert SECTION X Y group GROUP FIELD | insert SECTION X Y crosstab NAME";

// `chart insert` puts a bar chart of the sum of FIELD (its formula name
// without braces: orders.freight, @Amount) by group GROUP (from 1), or of
// the first summary of the cross-tab NAME, into the section the placement
// rule chooses in SECTION's area.
[[nodiscard]] uint32_t RunChartStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
