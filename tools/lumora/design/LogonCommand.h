#pragma once
// `lumora logon`: the logon wizard of a database driver, generated from
// what the driver describes, run headless on a script of steps; Finish
// connects with the properties filled in and prints them (secrets masked).
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& LogonCommands();
