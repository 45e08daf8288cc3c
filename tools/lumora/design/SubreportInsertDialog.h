#pragma once
// `lumora design REPORT --dialog insert-subreport --file SUB.rpt`: the
// Insert Subreport sheet on the report with the existing report SUB.rpt
// chosen; on OK the subreport is placed at the top left of the report
// header with the links made on the Link tab, as one undoable command, and
// the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunSubreportInsertDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
