#pragma once
// `lumora design REPORT --dialog report-alerts`: "Create Alerts" on the
// report (New and Edit open "Create Alert", each change one undoable step
// at once); `--dialog alert [--name NAME]`: "Create Alert" alone for a new
// alert, or "Edit Alert" on the alert NAME, its command run on OK. Both
// print the report's alerts and the last undo step, and save the report
// when its alerts changed.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunReportAlertsDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
int RunAlertDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
