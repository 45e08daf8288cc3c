#pragma once
// `lumora design REPORT --dialog highlighting --object NAME`: the
// highlighting expert on the field object's conditions; it prints what
// "Value of:" offered, and on OK the new conditions, which run as one
// undoable command before the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunHighlightingExpertDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
