#pragma once
// The files a design names, found beside it. A design names its companion
// block file, its data environment's text and cache files and, through a
// connection, a database file; all of them are looked for in the design
// file's own folder only. A name that is absolute, carries a drive or
// climbs out with ".." is refused (the design could otherwise make the
// engine read any file the user can), and so is the current folder as a
// place to look: a name resolves beside the design or not at all.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSFile;

// The folder of `designPath` with its trailing "/" ("./" for a path
// without one).
CString DesignFolderOf(const CString& designPath);

// Why a name was not resolved.
enum class DesignNameProblem {
    None,
    Empty,
    Absolute,
    ClimbsOut,
};

// `name` as the design wrote it (quotes removed with StripQuotes, "\" read
// as "/") resolved in `folder`; false with the problem for a name that
// does not stay inside the folder.
bool ResolveDesignName(const CString& folder, const CString& name, CString& resolved, DesignNameProblem& problem);

// The log file beside the design: the design path with the extension of
// its final file name replaced by ".log" (added when it has none; a design
// named "*.log" gets a second ".log", so the log never replaces it).
CString DesignLogPath(const CString& designPath);

// Opens the regular file `path` through the engine's file class for
// reading; a FIFO, a device or a folder there is refused before it is
// opened (a FIFO's open would wait for a writer). A status: 14598 for a
// file of another kind, else 14529 plus the cause when it cannot be opened.
[[nodiscard]] uint32_t OpenDesignFile(const CString& path, UINT shareMode, CSFile& file);

// The whole file `path` opened by OpenDesignFile, at most
// DesignImportLimits::MaxFileBytes; a status (OpenDesignFile's, 14598 for
// a larger file or a short read).
[[nodiscard]] uint32_t ReadDesignFile(const CString& path, std::vector<uint8_t>& bytes);
