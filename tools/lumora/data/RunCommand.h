#pragma once
// The host's command that runs a report's first pass: run.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& RunCommands();
