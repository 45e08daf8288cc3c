#pragma once
// `lumora design REPORT --dialog database-expert [--file DATABASE]
// [--script FILE] [--render FILE.png]`: the database expert on REPORT, its
// explorer offering the database file DATABASE. On OK it prints the
// report's tables and links and saves REPORT; Cancel leaves it as it was.
#include <cstdint>

struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunDatabaseExpertDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
// The same opened on page `startPage` (0 Data, 1 Links when the report has
// two top-level tables).
int RunDatabaseExpertOnPage(const DesignContext& context, DesignOutcome& outcome, int32_t startPage);
