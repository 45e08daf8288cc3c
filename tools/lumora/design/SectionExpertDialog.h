#pragma once
// `lumora design REPORT --dialog section-expert`: the section expert on
// the report's areas and sections; on OK its edits run as one undoable
// command, what it did is printed and the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunSectionExpertDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
