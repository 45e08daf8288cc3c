#pragma once
// Creating files that nobody else can have opened first: every file made
// here is created exclusively, and the descriptor that created it is the
// one the framework file goes on with, so no name is ever taken first and
// opened later.
#include "platform/kernel/TempFolders.h"
#include "platform/mfc/files/CFile.h"

// SharedTempFolderPath as a framework string.
CString SharedTempFolder();

// EngineTempFolderPath (see TempFolders.h) with framework strings: false on
// failure with the cause in *error (its file name the folder at fault) and
// a sentence naming the folder in *problem.
bool EngineTempFolder(TempFileUse use, CString& folder, CFileException* error, CString* problem = nullptr);

// `folder` with a '/' appended unless it ends in '/' or '\' (or is empty).
CString FolderWithSeparator(const CString& folder);

// Creates `path`, which must not exist yet (mode 0600), and opens `file` on it with the
// access and sharing of `openFlags`. False on failure with the cause in
// *error (m_lOsError is the system error, EEXIST when the name is taken).
bool CreateNewFile(CFile& file, const CString& path, UINT openFlags, CFileException* error);

// Creates a file of a name of its own in `folder`: prefix + six characters
// + ".tmp". With `anonymous` the file has no name at all where the folder's
// file system allows it (it disappears when closed) and `name` is empty;
// otherwise `name` is the file's path. False on failure with the cause in
// *error.
bool CreateUniqueFile(CFile& file, const CString& folder, const CString& prefix, UINT openFlags, bool anonymous,
    CString& name, CFileException* error);

// Removes the file at `path` without allocating, so that it can be done in
// a destructor or after memory has run out: the name is encoded on the
// stack. Nothing happens for an empty path or one longer than the system
// takes (which could not be removed anyway).
void RemoveFileWithoutAllocating(const CString& path);
