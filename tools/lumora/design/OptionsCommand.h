#pragma once
// The host's options command: the designer's option groups and their
// values as the registry gives them, each with where it came from.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& OptionsCommands();
