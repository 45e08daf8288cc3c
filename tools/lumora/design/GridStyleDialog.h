#pragma once
// `lumora design REPORT --dialog grid-style --object NAME`: the cross-tab
// expert of the cross-tab NAME on its Style tab; on OK the chosen built-in
// style is given to the cross-tab as one undoable step and the report saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunGridStyleDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
