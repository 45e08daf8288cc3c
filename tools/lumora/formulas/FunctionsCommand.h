#pragma once
// `lumora functions`: the function or operator tree of the formula editors.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& FunctionsCommands();
