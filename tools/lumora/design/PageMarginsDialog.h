#pragma once
// `lumora design REPORT --dialog margins`: the page margins dialog on the
// report's margins, its printer's default margins and page size; on OK the
// margins and the adjust-automatically switch it returned are set as one
// undoable command, and the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunPageMarginsDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
