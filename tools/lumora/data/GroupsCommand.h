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
class GroupPath;

const std::vector<HostCommand>& GroupsCommands();

// The lines of `dataSource`'s group tree down to level `depth` (-1: every
// level) appended to `out`. 14596 when the data source has no totaller to
// show, else the totaller's failure.
[[nodiscard]] uint32_t WriteGroupTree(DSDataSource& dataSource, int32_t depth, std::string& out);

// `path` as drill takes it, its first `levels` numbers: "0/2".
std::string GroupPathText(const GroupPath& path, uint16_t levels);
// 0 when `path` names a group of `dataSource`'s group tree; 30347, with
// what the tree holds instead in `why` ("the group 0/2 holds 3 groups, 0 to
// 2"), when one of its numbers is past the groups there; else as
// WriteGroupTree fails.
[[nodiscard]] uint32_t FindGroupOfPath(DSDataSource& dataSource, const GroupPath& path, std::string& why);
