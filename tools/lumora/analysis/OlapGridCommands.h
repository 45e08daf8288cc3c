#pragma once
// The host's commands that change a saved report's OLAP grid: rebuild it
// from its cube's view, pivot its rows and columns, or move it to another
// cube. Each saves the report (or writes it as another file) only when the
// change worked.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& OlapGridCommands();
