#pragma once
// `lumora formula check TEXT [--basic] [--report FILE]`: compiles TEXT and
// prints what the compiler found, or its first error.

#include <string>

// Exit code 0 when TEXT compiles, 1 when it does not or the report cannot
// be opened. With a report, its own formulas are compiled and listed first.
int CheckFormulaText(const std::string& text, bool basic, const std::string& reportFile);
