#pragma once
// The host's commands that format a report into pages: pages lists them,
// render draws one into a PNG picture (or renders it as an encapsulated or
// HTML page), find searches them for a text.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& PageCommands();
