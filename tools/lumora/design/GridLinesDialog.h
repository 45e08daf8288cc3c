#pragma once
// `lumora design REPORT --dialog grid-lines --object NAME`: the grid lines
// dialog of the cross-tab NAME; on OK its lines and show-grid-lines switch
// are given to the cross-tab as one undoable step and the report saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunGridLinesDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
