#pragma once
// `lumora browse REPORT FIELD`: the values of the report's field FIELD
// ("{customers.country}") as the designer's value browser collects them
// from the report's database, one a line in the browser's order, the
// parameter references first when asked for.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& BrowseCommands();
