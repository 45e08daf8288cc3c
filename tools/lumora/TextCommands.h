#pragma once
// The host's text commands: text layout.
#include "tools/lumora/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& TextCommands();
