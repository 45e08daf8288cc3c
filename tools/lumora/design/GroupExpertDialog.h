#pragma once
// `lumora design REPORT --dialog group-expert`: the Group Expert on the
// report's groups; on OK with changes the groups left become one undoable
// command and the report is saved. `--dialog hierarchy`: the Hierarchical
// Group Options on every group of the report, applied as one undoable
// command on OK.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunGroupExpertDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
int RunHierarchyDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
