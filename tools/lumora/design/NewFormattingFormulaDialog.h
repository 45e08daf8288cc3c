#pragma once
// `lumora design REPORT --dialog new-formatting-formula --object NAME`: the
// new formatting formula dialog on the report object NAME (without
// --object, on the report header's first section): the attributes that can
// take a formula and have none yet; on OK it prints the chosen attribute,
// its value kind and whether the expert was asked for; nothing is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunNewFormattingFormulaDialog(const DesignContext& context, HeadlessDesignSession& session,
    DesignOutcome& outcome);
