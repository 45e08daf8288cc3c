#pragma once
// `lumora design [REPORT] --wizard KIND --script FILE [--render-pages DIR]`:
// the report wizard of KIND (4 standard, 6 cross-tab, 7 mailing labels)
// run headless on the script's steps, on REPORT or on a new report. Each
// page is drawn into DIR as it is left; Finish builds the report (REPORT is
// then saved in place), Cancel leaves it as it was.
#include "tools/lumora/host/HostCommand.h"

#include <string>
#include <vector>

struct ReportWizardInfo;

// 0, or 1 (2 for a usage error) after the failure was reported.
int RunReportWizardDesign(const CommandArguments& arguments);
// What the finished wizard chose, a line each: "field: NAME", "group:
// NAME", "style: N" and for mailing labels "label: NAME".
std::vector<std::string> ReportWizardChoices(const ReportWizardInfo& info);
