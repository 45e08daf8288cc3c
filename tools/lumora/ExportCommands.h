#pragma once
// The host's export commands: the export libraries found.
#include "tools/lumora/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ExportCommands();
