#pragma once
// Where export libraries are looked for, and which files are loaded: only
// from the "exportlibs" folder beside the engine's own module (the
// installation's) and from "lumora/exportlibs" under the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share), in that order; never by bare name,
// never from the current folder. A file is loaded only when
// IsTrustedLibraryFile (platform/base/TrustedLibraryFiles.h) trusts it.
#include <string>
#include <vector>

// The two folders, the installation's first; a folder that cannot be named
// is left out. SetExportLibraryFolders replaces them (an empty list gives
// the defaults back), for a host that installs elsewhere and for tests.
std::vector<std::string> ExportLibraryFolders();
void SetExportLibraryFolders(const std::vector<std::string>& folders);
// The user's folder alone; empty when it cannot be named.
std::string UserExportLibraryFolder();

// Library file kinds by their prefix: "lmxf_" (format), "xpf" (older
// format), "xpd" (destination); the suffix is ".so".
enum class ExportLibraryKind { None, Format, OlderFormat, Destination };
ExportLibraryKind ExportLibraryKindOf(const std::string& fileName);

// One file seen in a folder, and what became of it.
struct ExportLibraryFinding {
    std::string path;
    ExportLibraryKind kind = ExportLibraryKind::None;
    bool used = false;
    // Why the file is not used; empty when it is.
    std::string why;
};
