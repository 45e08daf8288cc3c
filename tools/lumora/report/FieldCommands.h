#pragma once
// The host's fields command: the designer's field list of a report.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& FieldCommands();
