#pragma once
// The host's report commands: new, info and save. They use the report
// document directly, in this process.

// The lines `lumora help` shows for these commands.
extern const char* const ReportCommandsHelp;

// Runs `argv[1]` when it is one of these commands, setting `exitCode`
// (0 done, 1 failed or not a report, 2 wrong arguments); false for any
// other command.
bool RunReportCommand(int argc, char** argv, int& exitCode);
