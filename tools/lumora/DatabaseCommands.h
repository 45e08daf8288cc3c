#pragma once
// The host's database commands: tables of a SQLite file added to a report
// with their links, a report's connections, tables, fields and links, and
// the records its query reads.

// The lines `lumora help` shows for them.
extern const char* const DatabaseCommandsHelp;

// Runs `argv[1]` when it is "add-table", "tables" or "query", setting
// `exitCode` (0 done, 1 failed, 2 wrong arguments); false for any other
// command.
bool RunDatabaseCommand(int argc, char** argv, int& exitCode);
