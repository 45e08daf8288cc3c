#pragma once
// `lumora design REPORT --dialog visual-linking [--script FILE] [--render
// FILE.png]`: the database expert opened on its Links page, as the
// designer's visual linking command opens it: the report's top-level tables
// as boxes with their fields and the links between them as lines. On OK it
// prints the report's tables and links and saves REPORT; Cancel leaves it
// as it was.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunVisualLinkingDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
