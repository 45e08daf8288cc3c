#pragma once
// `lumora design REPORT --dialog custom-function-editor [--name NAME]`: the
// formula workshop on REPORT with the custom function NAME in its editor
// (none given: the workshop without a target, where New makes one); after
// it closes, the report's custom functions with their texts, the number of
// commands the workshop ran and the undo step's name are printed.
#include "tools/lumora/design/DesignDialogs.h"

int RunCustomFunctionEditorDialog(const DesignContext& context, HeadlessDesignSession& session,
    DesignOutcome& outcome);
