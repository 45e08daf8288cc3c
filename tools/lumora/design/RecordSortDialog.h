#pragma once
// `lumora design REPORT --dialog record-sort`: the Record Sort Expert on
// the report's record sort fields; on OK they are replaced by one undoable
// command and the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunRecordSortDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
