#pragma once
// `lumora new FILE --wizard STATE.json`: a new report built by the report
// wizard's builder from a state file (its tables added and linked first);
// and `lumora wizard-state REPORT`: a report read back into the wizard's
// state, printed as such a file.
#include <string>

class RDReportDocument;
struct ReportWizardInfo;
struct WizardStateFile;

int NewReportFromWizardState(const std::string& file, const std::string& statePath);
// The report read back; its pictures written into `picturesFolder` (none: a
// report with pictures is refused).
int PrintWizardState(const std::string& file, const std::string& picturesFolder);

// The state file's fields, groups and summaries resolved in `document`
// (its tables already there); false with the name that is no field.
bool FillWizardInfo(const WizardStateFile& state, RDReportDocument& document, ReportWizardInfo& info,
    std::string& error);
// What `info` holds, as the state file says it.
WizardStateFile DescribeWizardInfo(const ReportWizardInfo& info);
