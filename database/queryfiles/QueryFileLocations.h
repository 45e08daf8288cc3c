#pragma once
// Where the files a report names (query files, dictionaries, data files)
// may lie. A relative path is taken from the report's folder; the result
// must lie inside one of the data folders: the report's folder, the user's
// data folder ($XDG_DATA_HOME/lumora, else ~/.local/share/lumora), the
// folders the registry value "Data Folders" (";" between them) under the
// product's "Database" key names, and those the host adds. The host may
// allow paths outside them (off by default), as a user who opens a report
// they trust may want.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

namespace QueryFileLocations {
// Folders the host adds to the data folders (none by default).
void setExtraDataFolders(const std::vector<CString>& folders);
void setAllowOutsidePaths(bool allow);
bool getAllowOutsidePaths();

// The data folders for a report in `reportFolder` (which may be empty for
// a report not yet saved), as given, in the order above.
std::vector<CString> getDataFolders(const CString& reportFolder);

// `named` made absolute (from `reportFolder` when relative) without "." and
// ".." parts; 14596 for an empty name, 31880 with the path when it resolves
// (symbolic links followed) outside every data folder and outside paths
// are not allowed.
[[nodiscard]] uint32_t resolveReportFilePath(const CString& reportFolder, const CString& named, CString& resolved);

// Has the query engine hold the files a query file or dictionary names (its
// database, which the engine finds from the query file's folder) to the same
// rule: refused with 31880 and the path.
void installNamedFileRule();
} // namespace QueryFileLocations
