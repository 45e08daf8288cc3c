#pragma once
// The host's label command: the mailing-label sheets the report wizard
// offers, as the designer reads them beside the module.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& LabelsCommands();
