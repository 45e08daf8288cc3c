#pragma once
// `lumora select REPORT --field NAME CONDITION --output FILE`: gives the
// field one condition in the report's record selection formula, as the
// select expert does: the field's terms are replaced by the condition,
// written last, every other term kept as it stands; the change goes
// through the report's command history and the edited report is written
// as FILE; REPORT is never changed.
#include "tools/lumora/host/HostCommand.h"

#include <vector>

const std::vector<HostCommand>& SelectCommands();
