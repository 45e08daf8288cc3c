#pragma once
// The host's areas command: opens a report and prints its areas as a host
// reaches them through IReport::Areas, in layout order, one line an area:
// its short name, its kind and its number of sections, then each option
// whose value differs from a new area's of that kind (NAME=yes or NAME=no)
// or that has a condition formula (NAME if TEXT), and a detail area's
// copies when not 1, separated by tabs.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& AreasCommands();
