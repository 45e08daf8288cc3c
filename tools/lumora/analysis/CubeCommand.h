#pragma once
// The host's OLAP command: a cube description's dimensions and levels, or
// the members of one level.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& CubeCommands();
