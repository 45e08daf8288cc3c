#pragma once
// The map engine's commands: the sample geoset written to a file, a
// geoset's regions listed, and a geoset drawn into a picture.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& MapCommands();
