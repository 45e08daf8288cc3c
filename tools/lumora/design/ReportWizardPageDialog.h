#pragma once
// `lumora design REPORT --dialog report-wizard [--page NAME] [--file DATABASE]`:
// the report wizard opened on the page of that title (the Data page without
// one) of the kind that has it: "Label" the mailing labels', "Cross-Tab" and
// "Grid Style" the cross-tab's, every other the standard wizard's. Finish
// prints what it chose, builds the report and saves it; Cancel leaves it
// as it was.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunReportWizardPageDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
