#pragma once
// `lumora design REPORT --dialog print-setup`: after the edit steps of
// --steps, the print setup dialog on the report's printer, asked for through the engine with the designer's
// dialogs installed; on OK the report takes the printer (or the page layout
// without one) chosen and is saved, on "&Reset to Default" the default
// printer (4146).
#include "tools/lumora/design/DesignDialogs.h"

int RunPrintSetupDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
