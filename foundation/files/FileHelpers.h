#pragma once
// Removing, renaming, copying and moving files, and questions about files
// and the current directory.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// Remove or rename a file; a failure reports 14529 plus the cause of the
// system error.
[[nodiscard]] uint32_t removeFile(const CString& path);
[[nodiscard]] uint32_t renameFile(const CString& oldPath, const CString& newPath);

// Copies `source` over `destination`: the system copy, and when that fails
// a copy by hand in 65536-byte pieces. False when both name one file.
bool copyFile(const CString& source, const CString& destination);
// Moves `source` to `destination`, which is removed first when it exists:
// a rename, or when that is not possible a copy and the removal of the
// source. Two names of one file are left as they are (true).
bool moveFile(const CString& source, const CString& destination);
// Gives the file at `path` a new temporary name in its folder (made as
// CSFile::createTempFile makes one); `newPath` receives it, or is emptied
// when the file could not be moved (false).
bool moveToTempName(const CString& path, CString& newPath);

// True when the file's status can be read.
bool fileExists(const CString& path);
// False, with `directory` empty, when it cannot be had.
bool getCurrentDirectory(CString& directory);
// The full path of `name` taken from `directory` made current for the
// call; "." and ".." are resolved as text, links are not followed.
bool resolveFullPath(const CString& directory, const CString& name, CString& fullPath);
// The file's times in local time; a creation or access time the file
// system does not keep is replaced by the write time. False when the file
// is not found.
bool getFileTimes(const CString& path, FILETIME& creation, FILETIME& access, FILETIME& write);
