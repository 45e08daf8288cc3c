#pragma once
// The host's cross-tab command: runs a report's first pass, computes one of
// its cross-tabs from the records the pass kept and prints the grid, tab
// separated: a line of column headings, then one line per row with its
// heading, its cells and its total, the grand total last.
#include "tools/lumora/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& CrossTabCommands();
