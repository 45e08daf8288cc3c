#pragma once
// `lumora explorer`: the database explorer's tree, printed or drawn.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ExplorerCommands();
