#pragma once
// The host's structured-storage commands: ls, cat and pack.
#include "platform/base/WinTypes.h"
#include "tools/lumora/HostCommand.h"

#include <string>
#include <vector>

const std::vector<HostCommand>& StorageCommands();

// `ls FILE`: prints `file` and every storage and stream in it, as a tree;
// 0, or 1 with the failure reported on the standard error.
int ListCompoundFile(const std::string& file);

// The element names of a stream path, joined by '/' and each spelled as
// `ls` shows it (its escapes undone); empty names are left out.
std::vector<std::u16string> SplitStreamPath(const std::string& path);

// What a structured-storage failure means, in a few words ("failed" for a
// result without a text of its own).
const char* StorageResultText(HRESULT result);
