#pragma once
// Whether a loadable library may be run: every loader of libraries found in
// folders (export formats and destinations, user function libraries) asks
// this first, so that all of them refuse the same files for the same
// reasons. A file is trusted only when it is a regular file named by an
// absolute path (never a link, which could point anywhere) and it and its
// folder belong to root or to the user running and neither group nor others
// may write to them.
#include <string>

// Whether `path` may be loaded; `why` says why not ("the file is writable by
// others", "its folder belongs to another user", "not a regular file" ...).
bool IsTrustedLibraryFile(const std::string& path, std::string& why);
