#pragma once
// The host's alerts command: runs a report's first pass and prints its
// alerts as a host sees them through IReportAlerts, one line an alert (its
// name, "enabled" or "disabled", its condition formula and its default
// message, separated by tabs), each followed by one line per firing in the
// data read, a tab and the firing's message.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& AlertsCommands();
