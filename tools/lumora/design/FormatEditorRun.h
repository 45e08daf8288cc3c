#pragma once
// `lumora design REPORT --format OBJECT [--page NAME]`: the Format Editor
// registered for the object's kind (the general object sheet where none
// is), run on the session's driver and opened on the page NAME when one is
// given; after OK the command built from what changed runs through the
// report's history.
#include "tools/lumora/design/DesignDialogs.h"

#include <string>

// 0, or 1 after a page that is not there or the failure of the command
// was reported.
int RunFormatEditor(RDReportDocument& document, RDReportObject& object, const std::string& page,
    DesignOutcome& outcome);
