#pragma once
// `lumora design REPORT --dialog crosstab-expert --object NAME`: the
// cross-tab expert on the cross-tab NAME (its Cross-Tab, Style and
// Customize Style tabs); on OK the new layout is given to the cross-tab as
// one undoable step and the report saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunCrossTabExpertDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
