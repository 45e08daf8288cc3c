#pragma once
// The lumora command line: picks the command `argv[1]` names and runs it.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

// Every command, in the order `lumora help` lists them.
std::vector<const HostCommand*> HostCommands();

// Runs the command and returns the process's exit code: 0 done, 1 failed
// or damaged input, 2 wrong arguments or an unknown command. Memory that
// cannot be had ends any command with "Memory full." on the standard
// error and 1, never with an abort.
int RunCommandLine(int argc, char** argv);
