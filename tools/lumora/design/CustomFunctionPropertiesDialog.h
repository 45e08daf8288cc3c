#pragma once
// `lumora design REPORT --dialog custom-function-properties [--name NAME]`:
// the custom function properties dialog on the report's function NAME (its
// first function in name order without --name); on OK it prints the
// properties the function then has and the undo step, and the report is
// saved when they changed.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunCustomFunctionPropertiesDialog(const DesignContext& context, HeadlessDesignSession& session,
    DesignOutcome& outcome);
