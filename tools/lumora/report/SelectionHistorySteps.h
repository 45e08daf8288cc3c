#pragma once
// The history steps a designer host runs on a selection, driven through
// the report's designer interface (IDReport) as the host drives it:
// `select OBJECT...` names the selection; `copy` with no words copies it,
// `delete` deletes it, `font-size N` and `align MODE` change it, and
// `paste SECTION X Y` pastes a copy made by `copy` with its objects placed
// as they were, their top-left corner at X, Y. The selection is kept by
// the objects' names, for the report it was made on, until the next
// `select`. `copy OBJECT...`, a paste of such a copy and `align OBJECT...
// MODE` stay the steps of the canvas (ObjectInsertHistorySteps.h,
// TextHistorySteps.h).
#include "tools/lumora/report/HistoryScript.h"

inline const char* const SelectStepOperands = "OBJECT...";
inline const char* const SelectionCopyStepOperands = "[OBJECT...] (none: the selection)";
inline const char* const DeleteStepOperands = "(the selection)";
inline const char* const FontSizeStepOperands = "POINTS (the selection)";
inline const char* const SelectionAlignStepOperands =
    "default|left|centre|right|justified (after select) | OBJECT... left|right|centre";

[[nodiscard]] uint32_t RunSelectStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunSelectionCopyStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunSelectionPasteStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunDeleteStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunFontSizeStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunSelectionAlignStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
