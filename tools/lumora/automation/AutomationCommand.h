#pragma once
// The host's automation command: opens a report through the application
// object's OpenReport and drives its IReport by member names, one --get,
// --put or --call at a time in the order given, from the report or from
// the report object or field definition the last --object or --field
// named, printing each one's path, HRESULT and value or error text; with
// --save it writes the changed copy to another file once every put and
// call succeeded.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& AutomationCommands();
