#pragma once
// Turning a path on a drive letter into a path other computers can open: a
// mapped drive becomes its connection's remote name, a folder inside a share
// of this computer becomes "\\COMPUTER\SHARE\rest". Pure functions over a
// share table; the forms without one ask the installed host
// (GetNetworkShareHost). Whatever cannot be converted comes back unchanged.
#include "platform/mfc/core/CString.h"
#include "widgets/browse/NetworkShareTable.h"

// The text starts with two backslashes.
BOOL isUNCPath(const CString& path);

// The path with its folder converted as getNetworkPath converts it (local
// drives too) and its file name kept; unchanged when empty, already UNC,
// without a folder part or not convertible.
CString toNetworkPath(const CString& path, const NetworkShareTable& table);
CString toNetworkPath(const CString& path);

// For a path "X:\...": on a mapped drive the remote name followed by the
// path from its backslash on (TRUE); on a local drive `isLocalDrive` is set
// and, with `convertLocal`, `out` is localPathToUNC of the path (TRUE),
// else FALSE. FALSE for any other path. `out` is cut to `outSize` - 1
// characters; a result that does not fit gives FALSE.
BOOL getNetworkPath(CString& out, int outSize, const CString& path, BOOL* isLocalDrive, BOOL convertLocal,
    const NetworkShareTable& table);

// "\\" + computer name + "\" + the share-relative path when the path lies
// in a share and the computer's name is known; otherwise the path.
CString localPathToUNC(const CString& path, const NetworkShareTable& table);

// The first share (hidden ones, whose name ends in "$", and those without a
// folder passed over) whose folder holds the path, compared without case
// and only up to a separator: a share of D:\Data holds D:\Data\x but not
// D:\Database. `shareRelative` is the share's name and the rest of the path.
BOOL findShareForPath(const CString& path, CString& shareRelative, const NetworkShareTable& table);
