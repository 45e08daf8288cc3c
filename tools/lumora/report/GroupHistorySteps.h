#pragma once
// The history steps on groups and summaries, as the designer's group and
// summary dialogs run them. A GROUP is a group's number from 1 (the
// outermost), as `lumora groups` counts its levels; a FIELD a field as a
// formula names it, such as {orders.freight}.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const GroupStepOperands =
    "insert FIELD | delete GROUP | order GROUP... | options GROUP sort=0-3|repeat=0|1|keep=0|1|indent=TWIPS...";
inline const char* const TopNStepOperands = "GROUP ORDER(0 unsorted, 1 sorted, 2 top, 3 bottom) COUNT";
inline const char* const SummaryStepOperands = "insert FIELD OPERATION(sum, average, maximum...) GROUP(0 the report)";

[[nodiscard]] uint32_t RunGroupStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunTopNStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunSummaryStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
