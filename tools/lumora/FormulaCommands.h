#pragma once
// The host's formula commands: formula disasm, formula parse, formula
// check, formula eval.

// The lines `lumora help` shows for these commands.
extern const char* const FormulaCommandsHelp;

// Runs `argv[1]` when it is this command, setting `exitCode` (0 done,
// 1 bad code, 2 wrong arguments); false for any other command.
bool RunFormulaCommand(int argc, char** argv, int& exitCode);
