#pragma once
// The history script's steps on sections and areas, as the designer's
// section and area menus run them:
//
//     section height N H      the height, raised to what the section holds
//     section insert N        a new section below section N, in its area
//     section delete N
//     section move N TO       to index TO of its area (0 the first)
//     section merge N         with the next section of its area
//     section show N          shows a hidden section, hides a shown one
//     area show NAME          hides the area for drill-down, or shows it
//
// N is the section's index in the report's list of all its sections, top
// to bottom, from 0. NAME is an area's short name: RH, PH, D, RF, PF, and
// GHn or GFn for the header or footer of group n (1 the outermost).
#include "tools/lumora/report/HistoryScript.h"

inline const char* const SectionStepOperands
    = "height N H | insert N | delete N | move N TO | merge N | show N (N: the section's index in the report's "
      "list of all sections, top to bottom, from 0; TO: its new index in its area, from 0)";
inline const char* const AreaStepOperands = "show NAME (NAME: RH, PH, D, RF, PF, GHn, GFn; group 1 the outermost)";

[[nodiscard]] uint32_t RunSectionStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
[[nodiscard]] uint32_t RunAreaStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
