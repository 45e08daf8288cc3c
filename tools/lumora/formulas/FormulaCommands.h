#pragma once
// The host's formula commands: formula disasm, formula parse, formula
// check, formula eval, formula rename.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& FormulaCommands();
