#pragma once
// The host's design command: opens one of the designer's dialogs headless
// (on a report when one is given), runs the driver steps of a script on
// it, can render the dialog as it was when it ended into a PNG file,
// prints how it ended and what it chose, and saves the report in place
// when the dialog changed it.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& DesignCommands();
