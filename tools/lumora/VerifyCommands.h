#pragma once
// The host's commands that keep a report in line with its database: the
// verification of its tables against the database, and the move of its
// tables to another database. Both save the report when it changed.

// The lines `lumora help` shows for them.
extern const char* const VerifyCommandsHelp;

// Runs `argv[1]` when it is "verify" or "set-location", setting `exitCode`
// (0 done, 1 failed, 2 wrong arguments); false for any other command.
bool RunVerifyCommand(int argc, char** argv, int& exitCode);
