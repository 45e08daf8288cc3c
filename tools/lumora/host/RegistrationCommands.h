#pragma once
// The host's COM registration commands: register, unregister and classes.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& RegistrationCommands();
