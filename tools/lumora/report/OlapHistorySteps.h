#pragma once
// The history steps on OLAP grids, as the grid's toolbar runs them: a
// grid's rows and columns swapped, through the OLAP component's command on
// its view, so that one undo takes both back. A NAME is an OLAP grid's
// name as `lumora info` shows it.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const OlapStepOperands = "pivot NAME";

[[nodiscard]] uint32_t RunOlapStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
