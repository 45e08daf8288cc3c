#pragma once
// The history script's guideline steps, as the designer's rulers run them:
//
//     guideline add POSITION
//     guideline move SECTION INDEX POSITION [stretch|alone|carry]
//
// `add` lays a vertical guideline across the report at POSITION twips from
// the left and connects the objects whose left edge, right edge or centre
// lies on it. `move` moves the horizontal guideline at INDEX of the ruler
// of section SECTION (both counted from 0, SECTION in the report's section
// list from the top) to POSITION twips below the section's top: "stretch",
// the default, carries the objects on it and stretches one held at its
// other edge by another guideline; "alone" moves the guideline and lets
// its objects go; "carry" carries every object on it. A section laid out
// in lines has its lines fitted again after the move.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const GuidelineStepOperands =
    "add POSITION | move SECTION INDEX POSITION [stretch|alone|carry]";

[[nodiscard]] uint32_t RunGuidelineStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
