#pragma once
// The host's drill-down command: runs a report's first pass and prints the
// records of one group, read through a window onto the report's data
// source, with the field names first as `lumora run --records` prints them.
#include "tools/lumora/host/HostCommand.h"

#include <string>
#include <vector>

class GroupPath;
class ReportRun;

const std::vector<HostCommand>& DrillCommands();

// "I/J/..." (each a group's index among its parent's groups, from 0, at
// most 25 of them) as a group path; false for anything else.
bool ParseDrillGroupPath(const std::string& text, GroupPath& path);

// Whether `path` names a group of the first pass `report` ran of `file`;
// otherwise the failure is written ("FILE: the group path 0/7 names no
// group: the report holds 5 groups, 0 to 4 (30347)").
bool ReportGroupOfPath(const std::string& file, const ReportRun& report, const GroupPath& path);
