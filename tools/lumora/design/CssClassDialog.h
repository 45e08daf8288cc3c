#pragma once
// `lumora design REPORT --dialog css-class`: the CSS class dialog; on OK
// the class name is given to the chosen scope of the report, which is
// saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunCssClassDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
