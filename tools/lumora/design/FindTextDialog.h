#pragma once
// `lumora design REPORT --dialog find`: the design surface's find dialog
// on the report, from its first object; it prints each selection the
// dialog asks for (the objects' sections and names) and changes nothing.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunFindTextDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
