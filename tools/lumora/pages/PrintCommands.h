#pragma once
// The host's command that prints a report: to a printer's queue, to the
// built-in PDF printer, or into a PDF file.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& PrintCommands();
