#pragma once
// Files written beside a file before they take its name by a rename:
// ".<name>.XXXXXX" in its folder (six letters or digits). The writer holds an
// exclusive flock on its file from the moment it made it until the rename
// or its removal; a file of that form that no process holds was left by a
// writer that was killed, and whoever writes the same file next removes it.
// The flock is apart from the byte-range locks of shared opens.
//
// Whoever can write in the folder can put something else, such as a link to
// a file of theirs, at the name of a file beside once it is made. So the
// writer keeps the descriptor it made the file with, writes through it (or
// through DescriptorPath), and the steps below that take a name check first
// that the name still holds the file made.
#include <string>
#include <sys/types.h>

// The longest name kept whole in ".<name>.": room for the dots and six
// random characters in a name of at most NAME_MAX bytes.
constexpr size_t BesideNameMaxBytes = 240;

// "<folder of target>.<name of target>.", the name cut at
// BesideNameMaxBytes; empty when `target` has no file name.
std::string BesideFilePrefix(const std::string& target);

// Removes the files beside `target` that no process holds, and the files
// beside those in turn (a writer may write beside its own file beside). A
// file held or replaced meanwhile stays.
void RemoveStaleFilesBeside(const std::string& target);

// Removes the files killed writers left beside `target`, then creates,
// exclusively and without following a link at the name, a new empty file
// beside it with the permission bits `mode` (less the umask). 0 with its
// path in `path` and in `descriptor` the descriptor it was made with, which
// the caller closes (the file is held as a live writer's until then); or
// the errno value (ENOENT for an empty target, EISDIR for one without a
// file name).
int CreateFileBeside(const std::string& target, mode_t mode, std::string& path, int& descriptor);

// "/proc/self/fd/<descriptor>": a path to the very file open on
// `descriptor`, whatever is now at the name it was made at.
std::string DescriptorPath(int descriptor);

// Writes all `size` bytes at `bytes` through `descriptor`: 0, or the errno
// value of the write that failed (EIO for one that wrote nothing).
int WriteIntoFileMade(int descriptor, const void* bytes, size_t size);

// Writes what is left to read of the file open on `from` through
// `descriptor`: 0, or the errno value of the read or write that failed.
int CopyIntoFileMade(int from, int descriptor);

// 0 when the name `path` holds the file open on `descriptor`; ESTALE when
// it holds something else or nothing; else the errno value. Allocates
// nothing.
int CheckFileMade(int descriptor, const char* path);

// Removes `path` when it holds the file open on `descriptor`; what someone
// else put at the name stays. Allocates nothing.
void RemoveFileMade(int descriptor, const char* path);

// Flushes the file open on `descriptor` and renames `path`, the name it was
// made at, over `target`, then flushes the folder. 0, or ESTALE when `path`
// no longer holds the file (nothing is renamed), ECANCELED when the process
// was asked to stop (platform/base/ProcessCancel.h), or the errno value of the
// step that failed; the target is then as it was.
int ReplaceWithFileMade(int descriptor, const std::string& path, const std::string& target);

// As ReplaceWithFileMade (ECANCELED too), but never over a file: EEXIST when `target`
// exists. The new name is linked to the file open on `descriptor` itself
// and `path` then removed; a file system without hard links gets the
// exclusive rename of the name just checked.
int PublishFileMade(int descriptor, const std::string& path, const std::string& target);
