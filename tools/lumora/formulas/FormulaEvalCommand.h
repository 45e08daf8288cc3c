#pragma once
// `lumora formula eval TEXT [--basic] [--report FILE] [--print-date
// YYYY-MM-DD]`: compiles TEXT and prints the value it evaluates to, or its
// first error.

#include <string>

// Exit code 0 with the value printed, 1 when TEXT does not compile or run
// or the report cannot be opened, 2 for a print date that is no date. With
// a report, TEXT may name its fields: its formula fields have the values
// their code gives, evaluated before the formulas that read them, and its
// other fields (database fields, parameters) read as null.
int EvaluateFormulaText(const std::string& text, bool basic, const std::string& reportFile,
                        const std::string& printDate);
