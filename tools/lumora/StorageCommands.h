#pragma once
// The host's structured-storage commands: ls, cat and pack.

// The lines `lumora help` shows for these commands.
extern const char* const StorageCommandsHelp;

// Runs `argv[1]` when it is one of these commands, setting `exitCode`
// (0 done, 1 failed, 2 wrong arguments); false for any other command.
bool RunStorageCommand(int argc, char** argv, int& exitCode);
