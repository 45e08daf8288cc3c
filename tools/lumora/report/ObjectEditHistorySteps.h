#pragma once
// The history steps on report objects, as the designer's canvas runs
// them: clear, move to another section or place, new bounds, drawing
// order and rename. An OBJECT is an object's name as `lumora info` shows
// it (compared ignoring case); a SECTION the section's index in the
// report's list of all sections, as `lumora info` counts them from the
// top; positions are whole twips.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const ClearStepOperands = "OBJECT...";
inline const char* const MoveStepOperands = "OBJECT SECTION X Y";
inline const char* const BoundsStepOperands = "OBJECT LEFT TOP RIGHT BOTTOM";
inline const char* const OrderStepOperands = "OBJECT front|back|forward|backward";
inline const char* const RenameStepOperands = "OBJECT NAME";

[[nodiscard]] uint32_t RunClearStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunMoveStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunBoundsStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunOrderStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunRenameStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
