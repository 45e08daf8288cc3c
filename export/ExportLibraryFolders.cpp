/*
 * Names the folders that are searched for export libraries and sorts file names into library
 * kinds. Folders set by the host replace the defaults outright; otherwise the list is made anew on
 * each call from the engine module's path and the environment. A file's kind is judged by its name
 * alone.
 */
#include "export/ExportLibraryFolders.h"

#include "platform/base/Utf.h"
#include "platform/kernel/Module.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex foldersLock;
std::vector<std::string> chosenFolders;

std::string engineFolder()
{
    // The address of a function compiled into this module leads to the module's own file, so
    // "/opt/app/libengine.so" gives "/opt/app".
    const std::string path = ToUtf8(ModulePathOfAddress(reinterpret_cast<const void*>(&ExportLibraryFolders)));
    if (path.empty() || path[0] != '/')
        return std::string();
    return path.substr(0, path.rfind('/'));
}

std::string userDataFolder()
{
    // A relative value is passed over as if unset, since its meaning would depend on the current
    // folder.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return std::string();
}

bool endsWith(const std::string& text, const char* suffix)
{
    const std::string end = suffix;
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        // Only `text` is folded, so `prefix` has to be given in lower case.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> ExportLibraryFolders()
{
    {
        std::lock_guard guard(foldersLock);
        if (!chosenFolders.empty())
            return chosenFolders;
    }
    std::vector<std::string> folders;
    if (std::string installation = engineFolder(); !installation.empty())
        folders.push_back(installation + "/exportlibs");
    if (std::string user = UserExportLibraryFolder(); !user.empty())
        folders.push_back(user);
    return folders;
}

std::string UserExportLibraryFolder()
{
    const std::string user = userDataFolder();
    return user.empty() ? user : user + "/lumora/exportlibs";
}

void SetExportLibraryFolders(const std::vector<std::string>& folders)
{
    std::lock_guard guard(foldersLock);
    chosenFolders = folders;
}

ExportLibraryKind ExportLibraryKindOf(const std::string& fileName)
{
    if (fileName.find('/') != std::string::npos || !endsWith(fileName, ".so"))
        return ExportLibraryKind::None;
    // "LMXF_pdf.so" is a format, but "xpf.so" is none because nothing follows the prefix. The
    // suffix is compared with case.
    const std::string title = fileName.substr(0, fileName.size() - 3);
    if (startsWithNoCase(title, "lmxf_") && title.size() > 5)
        return ExportLibraryKind::Format;
    if (startsWithNoCase(title, "xpf") && title.size() > 3)
        return ExportLibraryKind::OlderFormat;
    if (startsWithNoCase(title, "xpd") && title.size() > 3)
        return ExportLibraryKind::Destination;
    return ExportLibraryKind::None;
}
