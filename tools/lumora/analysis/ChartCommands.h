#pragma once
// The host's chart commands: a graph file of our chart engine made from
// values, described, and drawn to a picture, all through the chart bridge
// and the engine module it loads.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ChartCommands();
