#pragma once
// The host's hit command: what a click at a point of a formatted page
// finds and what it does there.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& HitCommands();
