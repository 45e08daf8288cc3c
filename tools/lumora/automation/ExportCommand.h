#pragma once
// The host's export command: a report exported as a host of the
// automation interface exports it, through its export options
// (IReport ExportOptions, set by the command's own options and by
// --option NAME=VALUE, or asked with --prompt) and IReport Export.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ReportExportCommands();
