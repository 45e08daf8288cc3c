#pragma once
// The host's report commands: new, info and save. They use the report
// document directly, in this process.
#include "tools/lumora/host/HostCommand.h"

#include <string>
#include <vector>

class RDReportDocument;

const std::vector<HostCommand>& ReportCommands();

// Saves `document` as the new file `file` (never replacing one that
// exists: the report takes the name only once it is whole) and prints
// "created FILE"; the exit code, a failure reported.
int PublishNewReport(RDReportDocument& document, const std::string& file);
