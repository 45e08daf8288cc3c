#pragma once
// The cross-tab steps of the history, as the cross-tab expert and the
// format editor run them, each one format of the cross-tab: "crosstab
// pivot [NAME]" gives the cross-tab its rows as columns and its columns as
// rows; "crosstab style [NAME] STYLE" applies one of the grid styles below
// to its labels, headings and cells. NAME is the cross-tab's name as
// `lumora info` shows it (compared ignoring case); without it, the first
// cross-tab of the report from the top.
//
// The styles: "boxed" single black lines around every label, heading and
// cell on white; "shaded" the labels and headings on light grey, the cells
// on white, without lines; "plain" no lines and no background. All of them
// write in black, the labels and headings left, the cells right.
#include "tools/lumora/report/HistoryScript.h"

inline const char* const CrossTabStepOperands = "pivot [NAME] | style [NAME] boxed|shaded|plain";

[[nodiscard]] uint32_t RunCrossTabStep(RDReportDocument& document, const std::vector<std::string>& words,
    HistoryStepOutcome& outcome, std::string& problem);
