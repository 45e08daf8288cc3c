#pragma once
// The OLAP connection browser the cube location dialog asks for a new
// cube: it answers with the plain connection text of the user's choice.
// Our OLAP server's cubes are cube descriptions over a SQLite database, so
// its browser asks for a cube description file (proposing the one the
// grid is on) and takes the database of the grid's location, asking for
// one only when the location names none. The designer may install another
// browser (a test its scripted one).
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct OlapConnectionBrowseRequest {
    HWND owner = nullptr;
    // The folder of the report's file, ending with its separator; relative
    // paths of the current location are taken from there. Empty when the
    // report has no file yet.
    CString reportFolder;
    // The current location's plain connection text; empty for none.
    CString currentConnection;
};

// 0 with the chosen text; 14597 when the user cancels, 31794 when the
// choice names no cube.
using OlapConnectionBrowser = uint32_t (*)(const OlapConnectionBrowseRequest& request, CString& connection);

// Installs the browser (none: the cube description browser) and returns
// the previous one.
OlapConnectionBrowser InstallOlapConnectionBrowser(OlapConnectionBrowser browser);
// The installed browser.
OlapConnectionBrowser GetOlapConnectionBrowser();

// The cube description browser: the host's file dialogs for the description
// and, when the location names none, the database; a file in the report's
// folder or below it is named relative to that folder. Paths holding a double
// quote are refused (31794): they cannot be written into a connection text.
[[nodiscard]] uint32_t BrowseOlapCubeDescription(const OlapConnectionBrowseRequest& request, CString& connection);
// The value of `key` (any case) in a plain connection text, unquoted; empty
// when absent.
CString OlapConnectionValue(const CString& connection, const char16_t* key);
