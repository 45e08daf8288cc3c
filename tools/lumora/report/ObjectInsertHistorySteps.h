#pragma once
// The history steps that place report objects, as the designer's insert
// and clipboard menus run them: an insert of a line, a box or a field, a
// copy of named objects to the process's clipboard and a paste of what it
// holds. SECTION is a section's index in the report's list of all sections
// (as `lumora info` lists them, from 0), OBJECT an object's name as `lumora
// info` shows it; places and sizes are twips.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const InsertStepOperands = "line|box|{FIELD} SECTION X Y WIDTH HEIGHT";
inline const char* const CopyStepOperands = "OBJECT...";
inline const char* const PasteStepOperands = "SECTION X Y";
inline const char* const ClipboardSaveStepOperands = "FILE";

[[nodiscard]] uint32_t RunInsertStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
// Copying changes nothing of the report, so it leaves no command.
[[nodiscard]] uint32_t RunCopyStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
// The objects copied together keep their places relative to one another,
// the top-left corner of all of them at (X, Y).
[[nodiscard]] uint32_t RunPasteStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
// Writes the report-object blocks the clipboard holds to FILE, each as a
// 16-bit little-endian slot (0 "Lumora Reports Object", 1 its descriptor,
// 2 a repository object, 3 the OLE object descriptor, 4
// "MultiLumoraObjects", 5 "MultiLumoraObjectDescriptors"), a 32-bit
// little-endian length and the bytes: the form the clipboard's fuzz target
// reads. It changes nothing of the report.
[[nodiscard]] uint32_t RunClipboardSaveStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
