#pragma once
// The history steps on the font and colour of field and text objects, as
// the designer's font boxes, style buttons and colour picker run them. One
// object takes the font through its undoable font and colour command;
// several take the face, size or style at once, which passes over objects
// that show no text and cannot be undone (the history empties). A colour
// goes to any number of objects as one undoable step. OBJECT is an
// object's name as `lumora info` shows it; COLOUR six hex digits RRGGBB.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const FontStepOperands = "OBJECT... face NAME | size POINTS | style bold|italic|underline on|off";
inline const char* const ColourStepOperands = "OBJECT... RRGGBB";

[[nodiscard]] uint32_t RunFontStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunColourStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
