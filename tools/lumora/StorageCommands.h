#pragma once
// The host's structured-storage commands: ls, cat and pack.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

// The lines `lumora help` shows for these commands.
extern const char* const StorageCommandsHelp;

// Runs `argv[1]` when it is one of these commands, setting `exitCode`
// (0 done, 1 failed, 2 wrong arguments); false for any other command.
bool RunStorageCommand(int argc, char** argv, int& exitCode);

// `ls FILE`: prints `file` and every storage and stream in it, as a tree;
// 0, or 1 with the failure reported on the standard error.
int ListCompoundFile(const std::string& file);

// The element names of a stream path, joined by '/' and each spelled as
// `ls` shows it (its escapes undone); empty names are left out.
std::vector<std::u16string> SplitStreamPath(const std::string& path);

// What a structured-storage failure means, in a few words ("failed" for a
// result without a text of its own).
const char* StorageResultText(HRESULT result);
