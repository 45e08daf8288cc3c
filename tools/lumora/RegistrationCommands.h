#pragma once
// The host's COM registration commands: register, unregister and classes.

// The lines `lumora help` shows for these commands.
extern const char* const RegistrationCommandsHelp;

// Runs `argv[1]` when it is one of these commands, setting `exitCode`
// (0 done, 1 failed, 2 wrong arguments); false for any other command.
bool RunRegistrationCommand(int argc, char** argv, int& exitCode);
