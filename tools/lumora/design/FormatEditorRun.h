#pragma once
// `lumora design REPORT --format OBJECT`: the format editor on one object of
// the report, run on the session's driver; after OK the command built from
// what changed runs through the report's history.
#include "tools/lumora/design/DesignDialogs.h"

// 0, or 1 after the failure of the command was reported.
int RunFormatEditor(RDReportDocument& document, RDReportObject& object, DesignOutcome& outcome);
