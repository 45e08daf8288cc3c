#pragma once
// The host's import commands: import-design, which makes a new report from
// a data report design with its companion, data environment and cache
// files, in this process.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ImportCommands();
