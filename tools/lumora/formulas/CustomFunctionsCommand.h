#pragma once
// `lumora custom-functions list|add REPORT NAME|extract REPORT FORMULA`:
// the repository's custom functions, one of them added to a report, and a
// report formula turned into a custom function that the formula then calls.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& CustomFunctionsCommands();
