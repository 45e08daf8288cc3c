#pragma once
// The history steps on the text of report objects, as the designer's text
// editing and its alignment buttons run them: a text object's whole text
// replaced by one paragraph, and one horizontal alignment for field and
// text objects. An OBJECT is an object's name as `lumora info` shows it.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const TextStepOperands = "OBJECT TEXT";
inline const char* const AlignStepOperands = "OBJECT... left|right|centre";

[[nodiscard]] uint32_t RunTextStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunAlignStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
