#pragma once
// `lumora design REPORT --dialog report-options`: the Report Options dialog
// on the report; on OK it prints the two refresh flags and the options the
// report then has, the change stands as one undoable command, and the
// report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunReportOptionsDesignDialog(const DesignContext& context, HeadlessDesignSession& session,
    DesignOutcome& outcome);
