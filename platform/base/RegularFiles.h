#pragma once
// The one check that a file named by outside input is a regular file before
// it is read or written: a FIFO would block its open until the other end
// came, a device could be read for ever or act on being opened, a folder or
// a socket holds nothing to read. The open never waits and never takes a
// terminal.

struct stat;

// Whether two stat results describe one file: the same device and inode.
bool IsSameFile(const struct stat& first, const struct stat& second);

// What a file of `mode` is when it is no regular file ("a folder", "a
// FIFO", "a device", "a socket", "not a plain file"); null for a regular
// file.
const char* NonRegularFileKind(unsigned mode);

// Opens the regular file `path` for reading, its descriptor switched to
// blocking reads. -1 when it cannot be: `error` holds the errno value of
// the failure, or EINVAL with its kind in `kind` when the file there is no
// regular file (refused after stat, or after the open should the name have
// changed meanwhile). The caller closes the descriptor.
int OpenRegularFile(const char* path, int& error, const char*& kind);

// 0 when `path` is a regular file that can be opened for reading, else as
// OpenRegularFile fails; for callers whose library opens the file itself.
int CheckRegularFile(const char* path, const char*& kind);

// Opens `path` for writing, emptied, or makes it (mode 0644 less the umask)
// when nothing is there; its descriptor switched to blocking writes. -1
// when it cannot be: `error` holds the errno value, or EINVAL with its kind
// in `kind` when something other than a regular file is there (a symbolic
// link included, which is not followed). The caller closes the descriptor.
int OpenRegularFileForWriting(const char* path, int& error, const char*& kind);
