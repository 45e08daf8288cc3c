#pragma once
// The history steps on formulas, SQL expressions and custom functions, as
// the designer's formula workshop runs them: a new one, a text edit, a
// rename (formulas) and a delete, each one command found again by name.
// A TEXT is the rest of the line, its words joined by one space; formulas
// and custom functions are in the default syntax.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const FormulaStepOperands = "new NAME TEXT | text NAME TEXT | rename OLD NEW | delete NAME";
inline const char* const SQLExpressionStepOperands = "new NAME TEXT | text NAME TEXT | delete NAME";
inline const char* const CustomFunctionStepOperands = "new NAME TEXT | delete NAME";

[[nodiscard]] uint32_t RunFormulaStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunSQLExpressionStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunCustomFunctionStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
