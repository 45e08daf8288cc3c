#pragma once
// `lumora design REPORT --dialog select-expert [--field NAME]`: the select
// expert on the report's record and group selection formulas, with a tab
// for the field NAME ("{orders.freight}") made current; on OK it prints
// both formulas and the undoable commands that changed them, and the
// report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunSelectExpertDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
