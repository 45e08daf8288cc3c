#pragma once
// The host's font command: the face and size lists a font picker offers for
// a report's printer.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& FontsCommands();
