#pragma once
// Files written beside a file before they take its name by a rename:
// ".<name>.XXXXXX" in its folder (six letters or digits). The writer holds an
// exclusive flock on its file from the moment it made it until the rename
// or its removal; a file of that form that no process holds was left by a
// writer that was killed, and whoever writes the same file next removes it.
// The flock is apart from the byte-range locks of shared opens.
#include <string>

// The longest name kept whole in ".<name>.": room for the dots and six
// random characters in a name of at most NAME_MAX bytes.
constexpr size_t BesideNameMaxBytes = 240;

// "<folder of target>.<name of target>.", the name cut at
// BesideNameMaxBytes; empty when `target` has no file name.
std::string BesideFilePrefix(const std::string& target);

// Takes the writer's lock on `descriptor`, the file just made at `path`:
// 0, or EAGAIN when another process got to it first or the name no longer
// holds it (the caller then makes another), or the errno value of the
// failure.
int HoldFileBeside(int descriptor, const std::string& path);

// Removes the files beside `target` that no process holds, and the files
// beside those in turn (a writer may write beside its own file beside). A
// file held or replaced meanwhile stays.
void RemoveStaleFilesBeside(const std::string& target);
