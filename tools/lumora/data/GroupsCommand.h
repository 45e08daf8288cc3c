#pragma once
// The host's group tree command: runs a report's first pass and prints its
// groups as the totaller made them, one line a group, depth first in print
// order: the level (0 the report), the group's name, its record count and
// its summary values, separated by tabs; each summary value is written as
// its summary's name, "=" and the value.
#include "tools/lumora/host/HostCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class DSDataSource;

const std::vector<HostCommand>& GroupsCommands();

// A summary's value of result type `type` as the host prints it: numbers
// and currency with their two decimals, integers, booleans, dates and
// times as their numbers, texts as they are; "null" for none.
std::string SummaryValueText(int32_t type, const void* bytes);

// The lines of `dataSource`'s group tree down to level `depth` (-1: every
// level) appended to `out`. 14596 when the data source has no totaller to
// show, else the totaller's failure.
[[nodiscard]] uint32_t WriteGroupTree(DSDataSource& dataSource, int32_t depth, std::string& out);
