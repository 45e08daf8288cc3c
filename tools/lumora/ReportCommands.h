#pragma once
// The host's report commands: new, info and save. They use the report
// document directly, in this process.
#include "tools/lumora/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ReportCommands();
