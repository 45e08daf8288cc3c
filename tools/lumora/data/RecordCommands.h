#pragma once
// The host's record archive command: records.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& RecordCommands();
