#pragma once
// The host's structured-storage commands: ls, cat and pack.
#include "platform/base/WinTypes.h"
#include "tools/lumora/host/HostCommand.h"

#include <string>
#include <vector>

struct IStorage;

const std::vector<HostCommand>& StorageCommands();

// `ls FILE`: prints `file` and every storage and stream in it, as a tree;
// 0, or 1 with the failure reported on the standard error.
int ListCompoundFile(const std::string& file);
// The same listing of `root`, the storage of `file` held open already;
// false, printing nothing, when a part of it cannot be opened (one that its
// holder keeps open for itself alone).
bool ListHeldStorage(const std::string& file, IStorage* root);

// The element names of a stream path, joined by '/' and each spelled as
// `ls` shows it (its escapes undone); empty names are left out.
std::vector<std::u16string> SplitStreamPath(const std::string& path);

// What is wrong with `path` as a file to read or write when something is
// there but no regular file: "is a folder", or "not a regular file but a
// FIFO" (a device, a socket); empty otherwise.
std::string NonRegularFileText(const std::string& path);

// Writes "lumora: COMMAND: FILE: is a folder" (or what else it is) or
// "FILE is in use by another process" when that is why opening the compound
// file `file` failed with `result`; false, writing nothing, otherwise.
bool ReportFileProblem(const std::string& file, HRESULT result);

// What a structured-storage failure means, in a few words ("failed" for a
// result without a text of its own).
const char* StorageResultText(HRESULT result);
