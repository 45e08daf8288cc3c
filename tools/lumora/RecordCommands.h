#pragma once
// The host's record archive command: records.

// The lines `lumora help` shows for this command.
extern const char* const RecordCommandsHelp;

// Runs `argv[1]` when it is this command, setting `exitCode` (0 done,
// 1 failed or damaged input, 2 wrong arguments); false for any other command.
bool RunRecordCommand(int argc, char** argv, int& exitCode);
