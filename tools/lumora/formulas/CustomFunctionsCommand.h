#pragma once
// `lumora custom-functions [--repository FILE] list|add REPORT NAME|
// add-to-repository REPORT NAME|delete NAME|extract REPORT FORMULA`: the
// repository's custom functions, one of them added to a report, a report's
// function written into the repository, one deleted from it, and a report
// formula turned into a custom function that the formula then calls.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& CustomFunctionsCommands();
