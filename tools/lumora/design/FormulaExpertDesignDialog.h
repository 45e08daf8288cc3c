#pragma once
// `lumora design REPORT --dialog formula-expert --formula NAME`: the
// formula expert on REPORT's formula --formula names; on OK it prints the
// formula's text and the undo step, and the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunFormulaExpertDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
