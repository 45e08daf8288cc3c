#pragma once
// The host's command that shows a report's parameters: the parameter sets
// of the report and its subreports, what a run would ask for, and the
// values and their validity once the answers given on the command line are
// taken by the headless prompting rule.
#include "tools/lumora/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& ParameterCommands();
