#pragma once
// The host's history command: runs a script of editing steps on a report
// through its command history, printing after each step what undo and redo
// would run and the changes the report reported, and writes the edited
// report as another file when every step succeeded.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& HistoryCommands();
