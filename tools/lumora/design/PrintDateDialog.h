#pragma once
// `lumora design REPORT --dialog print-date`: the Set Print Date and Time
// dialog on the report's print date; on OK it prints the choice, the date
// and the time, sets them as one undoable command when they changed, and
// the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunPrintDateDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
