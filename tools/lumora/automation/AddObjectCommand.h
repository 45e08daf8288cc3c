#pragma once
// The host's add-object command: puts one field, text or box object into a
// section of a report through the section's ISection adds, by IDispatch as
// a script host does, prints the HRESULT and its text, and with --output
// writes the changed report to another file.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& AddObjectCommands();
