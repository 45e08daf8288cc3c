#pragma once
// The history steps on running totals and subreport links, as the
// designer's running-total and subreport-link dialogs run them.
//
// A running total sums {FIELD} by OPERATION (sum, average, maximum,
// minimum, count, distinct-count). EVALUATE says which records count and
// RESET when the total starts again, each one word: none (every record;
// never), {FIELD} (on a change of that field), {@FORMULA} (while that
// report formula is true) or group:N (on a change of group N, from 1). A
// new one with SECTION X Y WIDTH HEIGHT is placed there as a field object
// (SECTION an index of the report's sections, as `lumora info` lists
// them). A link feeds the PARAMETER of the subreport object SUBREPORT (its
// name as `lumora info` shows it) from the main report's {FIELD}; none
// removes the link.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const RunningTotalStepOperands =
    "new NAME {FIELD} OPERATION EVALUATE RESET [SECTION X Y WIDTH HEIGHT] | edit NAME {FIELD} OPERATION EVALUATE "
    "RESET | rename OLD NEW | delete NAME";
inline const char* const LinkStepOperands = "SUBREPORT PARAMETER {FIELD}|none";

[[nodiscard]] uint32_t RunRunningTotalStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunLinkStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
