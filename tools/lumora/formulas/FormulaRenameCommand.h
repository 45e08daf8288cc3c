#pragma once
// `lumora formula rename REPORT OLD NEW OUT`: renames the report formula OLD
// to NEW through the report's command history (every formula that names it
// follows) and writes the edited report as OUT; REPORT is never changed.

#include <string>

// Exit code 0 when renamed and saved; 1, with nothing written, when the
// report cannot be opened, the rename is refused (no formula OLD, a NEW
// that is empty, taken or holds a brace) or OUT cannot be written.
int RenameReportFormula(const std::string& reportFile, const std::string& oldName, const std::string& newName,
    const std::string& outputFile);
