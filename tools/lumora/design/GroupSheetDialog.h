#pragma once
// `lumora design REPORT --dialog insert-group`: the Insert Group sheet on
// the report; on OK the new group is inserted by one undoable command and
// the report saved. `--dialog change-group --group N`: the Change Group
// Options sheet on the report's group N (1 the outermost), its change one
// undoable command.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunInsertGroupSheetDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
int RunChangeGroupSheetDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
