#pragma once
// `lumora design REPORT --dialog print`: the report run and printed with
// a prompt, the engine asking for the designer's print dialog; on OK the
// range and the copies chosen are printed (on the report's printer, else
// the default one) and told, with the number of pages the report has.
#include "tools/lumora/design/DesignDialogs.h"

int RunPrintDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
