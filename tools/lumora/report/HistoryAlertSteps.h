#pragma once
// The history script's steps on parameter fields and alerts:
//
//     param new NAME string|number|boolean [PROMPT...]
//     param delete NAME
//     alert add NAME CONDITION...
//     alert modify NAME NEWNAME [CONDITION...]
//     alert delete NAME
//
// A NAME with blanks is written in double quotes ("Large country"); a
// condition is the rest of the line, its words joined by single blanks.
// Each builds the command the designer's dialogs build and executes it.
#include "tools/lumora/report/HistoryScript.h"

[[nodiscard]] uint32_t RunHistoryParamStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunHistoryAlertStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);

// The words each step takes, as the help shows them.
extern const char* const HistoryParamStepOperands;
extern const char* const HistoryAlertStepOperands;
