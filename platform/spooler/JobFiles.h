#pragma once
// Writing a finished job's file where it belongs without ever leaving half a
// file under the final name: the bytes go to a new file beside the target,
// which then takes the target's name.
#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>

// Copies the file at `source` to `target`, replacing what is there only once
// the copy is complete. 0 on success, else the error (source missing
// ERROR_FILE_NOT_FOUND, target folder missing ERROR_PATH_NOT_FOUND, no right
// ERROR_ACCESS_DENIED, disk full ERROR_DISK_FULL, else ERROR_WRITE_FAULT).
DWORD CopyFileAtomically(const std::string& source, const std::string& target);

// Copies the file at `source` into `folder` as "<name>.pdf", or
// "<name> (2).pdf" and so on when that is taken; never replaces a file.
// `placed` gets the path written. The errors are those above.
DWORD CopyFileUnderFreeName(const std::string& source, const std::string& folder, const std::string& name,
                            std::string& placed);

// A job title as a file name: '/' and control characters become '_',
// leading dots and blanks and trailing blanks are dropped, at most 200 bytes
// of UTF-8 are kept; "Document" when nothing is left.
std::string JobFileName(std::u16string_view title);

// Makes the folder and any missing parents (mode 0700). 0 or the error.
DWORD MakeFolders(const std::string& folder);
