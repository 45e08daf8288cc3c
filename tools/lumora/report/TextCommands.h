#pragma once
// The host's text commands: text layout.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& TextCommands();
