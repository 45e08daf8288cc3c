#pragma once
// `lumora design REPORT --dialog sql-command --file DATABASE [--script
// FILE] [--render FILE.png]`: the SQL command dialog as the explorer's
// "Add Command" opens it on the SQLite file DATABASE. On OK it prints the
// command's text and the parameters it refers to, adds the command to
// REPORT, its "{?name}" marks bound as parameters, and saves REPORT.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunSQLCommandDesignDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
