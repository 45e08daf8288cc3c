#pragma once
// The host's fields command: the designer's field list of a report.

// The lines `lumora help` shows for it.
extern const char* const FieldCommandsHelp;

// Runs `argv[1]` when it is "fields", setting `exitCode` (0 done, 1 failed
// or not a report, 2 wrong arguments); false for any other command.
bool RunFieldCommand(int argc, char** argv, int& exitCode);
