#pragma once
// The host's commands over saved connections: the history and favorites
// the database explorer shows.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ConnectionCommands();
