#pragma once
// `lumora design REPORT --dialog font-colour --object NAME`: the font and
// colour dialog on a field or text object's font and colour, listing the
// fonts of the report's printer; what OK chose reaches the object as one
// undoable font and colour command, and the report is saved.
#include "tools/lumora/design/DesignDialogs.h"

// Runs the dialog; 0, or 1 after the failure was reported.
int RunFontColourDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
