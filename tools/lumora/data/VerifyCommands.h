#pragma once
// The host's commands that keep a report in line with its database: the
// verification of its tables against the database, and the move of its
// tables to another database. Both save the report when it changed.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& VerifyCommands();
