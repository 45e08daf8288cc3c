#pragma once
// The format step of `lumora history`, as the format editor applies its
// common and border pages to a selection: the options named on the line
// change, every other option of each object stays as it is. Field objects
// are formatted as fields, lines and boxes as drawings, other objects by
// their object format and border; a selection mixing lines or boxes with
// other objects is refused. An OBJECT is an object's name as `lumora info`
// shows it (compared ignoring case).
#include "tools/lumora/report/HistoryScript.h"

inline const char* const FormatStepOperands =
    "OBJECT... OPTION=VALUE... (suppress=yes|no, keep-together=yes|no, can-grow=yes|no, "
    "align=left|centre|right|justified, border=none|single|double|dashed|dotted, background=RRGGBB|none, "
    "hyperlink=URL|field-website|field-email|none)";

[[nodiscard]] uint32_t RunFormatStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
