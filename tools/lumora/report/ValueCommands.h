#pragma once
// The host's value commands: value format, value parse.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ValueCommands();
