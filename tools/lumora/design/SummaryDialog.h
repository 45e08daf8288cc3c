#pragma once
// `lumora design REPORT --dialog insert-summary`: the Insert Summary dialog
// on the report; on OK the summary (and any group made with Insert Group)
// is inserted by one undoable command and the report saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunInsertSummaryDesignDialog(const DesignContext& context, HeadlessDesignSession& session,
    DesignOutcome& outcome);
