#pragma once
// The host's commands that format a report into pages: pages lists them,
// render draws one into a PNG picture.
#include "tools/lumora/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& PageCommands();
