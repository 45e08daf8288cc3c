#pragma once
// `lumora design REPORT --dialog formula-workshop [--formula NAME]`: the
// formula workshop on REPORT, opened on the report formula NAME when one
// is given; after it closes, the report formulas' texts, the number of
// commands the workshop ran and the undo step's name are printed.
#include "tools/lumora/design/DesignDialogs.h"

int RunFormulaWorkshopDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
