#pragma once
// Where the engine's own file lies and where the user's special folders are.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// Special folder ids.
constexpr int32_t CSIDL_DESKTOP = 0x0000;
constexpr int32_t CSIDL_PERSONAL = 0x0005;
constexpr int32_t CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int32_t CSIDL_APPDATA = 0x001A;
constexpr int32_t CSIDL_LOCAL_APPDATA = 0x001C;

// The folder of the module's file (the module object's instance, else the
// framework's instance handle, else the file holding this code), ending with
// its separator; empty when the path cannot be had.
void GetModuleFolder(CString& path);

// The path of a special folder, without a trailing separator, from the
// user's home folder and the XDG settings: desktop ($XDG_DESKTOP_DIR or
// ~/Desktop), documents ($XDG_DOCUMENTS_DIR or ~/Documents), application data
// ($XDG_CONFIG_HOME or ~/.config) and local application data ($XDG_DATA_HOME
// or ~/.local/share); a setting that is not an absolute path is ignored.
// False, with `path` unchanged, for other ids or when there is no home
// folder. The folder need not exist.
bool GetSpecialFolder(int32_t folderId, CString& path);
// The user's documents folder (CSIDL_PERSONAL).
bool GetMyDocumentsFolder(CString& path);
