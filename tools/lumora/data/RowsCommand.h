#pragma once
// The host's command that reads a report's rows through its automation
// face, as a host of the engine would: rows.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& RowsCommands();
