#include "tools/lumora/ExportCommands.h"

#include "export/ExportLibraryLists.h"
#include "platform/base/Utf.h"
#include "tools/lumora/EngineFolders.h"
#include "tools/lumora/TerminalText.h"

#include <cstdio>

namespace {

const char* kindName(ExportLibraryKind kind)
{
    switch (kind) {
    case ExportLibraryKind::Format:
    case ExportLibraryKind::OlderFormat:
        return "format library";
    case ExportLibraryKind::Destination:
        return "destination library";
    case ExportLibraryKind::None:
        break;
    }
    return "file";
}

int listExportFormats(const CommandArguments&)
{
    // The installation's folder beside the engine (the program's folder in
    // a build, the module folder when installed), then the user's.
    std::vector<std::string> folders;
    for (const std::string& folder : EngineFolders())
        folders.push_back(folder + "/exportlibs");
    if (std::string user = UserExportLibraryFolder(); !user.empty())
        folders.push_back(user);
    SetExportLibraryFolders(folders);
    for (const std::string& folder : folders)
        std::printf("folder %s\n", TerminalSafe(folder).c_str());
    const uint32_t status = BuildExportLibraryLists();
    for (const ExportLibraryFinding& finding : ExportLibraryFindings()) {
        if (!finding.used)
            std::printf("not used: %s %s: %s\n", kindName(finding.kind), TerminalSafe(finding.path).c_str(),
                TerminalSafe(finding.why).c_str());
    }
    if (status != 0) {
        ClearExportLibraryLists();
        ReportCommandError("no usable export format or no disk destination was found (%u)", status);
        return 1;
    }
    for (const auto& library : *ExportFormatLibraries()) {
        std::vector<ExportListEntry> entries;
        const bool read = GetFormatEntries(*library, entries);
        std::printf("format library %s%s\n", TerminalSafe(ToUtf8(library->getPath().str())).c_str(),
            read ? "" : ": refused (its list or its version cannot be used)");
        for (const ExportListEntry& entry : entries)
            std::printf("  format %u: %s\n", entry.index, TerminalSafe(entry.name).c_str());
    }
    for (const auto& library : *ExportDestinationLibraries()) {
        std::vector<ExportListEntry> entries;
        const bool read = GetDestinationEntries(*library, entries);
        std::printf("destination library %s%s\n", TerminalSafe(ToUtf8(library->getPath().str())).c_str(),
            read ? "" : ": refused (its list or its version cannot be used)");
        for (const ExportListEntry& entry : entries)
            std::printf("  destination %u: %s\n", entry.index, TerminalSafe(entry.name).c_str());
    }
    ClearExportLibraryLists();
    return 0;
}

} // namespace

const std::vector<HostCommand>& ExportCommands()
{
    static const std::vector<HostCommand> commands = {
        {"export-formats", "", {},
            "Lists the export libraries found in the exportlibs folder beside the engine and in the user's "
            "lumora/exportlibs data folder: each format library with its formats and the disk destination with its "
            "destinations, and every other file there with the reason it is not used (an unknown prefix, a file or "
            "folder others may write to, a library of the same name found first, a library without the wide "
            "entry points).",
            &listExportFormats},
    };
    return commands;
}
