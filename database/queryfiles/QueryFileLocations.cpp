/*
 * Turns a file name found in a report into an absolute path and decides whether it may be used.
 * The name is joined to the report's folder and normalized as text; then, unless outside paths are
 * allowed, its links are followed and the result is compared with the data folders. The extra
 * folders and the switch live in one static object read at each check, so a change applies from
 * the next call. The query engine gets the same check through a callback.
 */
#include "database/queryfiles/QueryFileLocations.h"

#include "database/engine/DBRegistryText.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/common/QENamedFileRule.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/SystemFolders.h"
#include "platform/base/Utf.h"

#include <filesystem>

namespace {

constexpr int MaximumFolderListLength = 4096;

// Used only on the library's apartment thread.
struct Settings {
    std::vector<CString> extraFolders;
    bool allowOutside = false;
};

Settings& settings()
{
    static Settings values;
    return values;
}

std::filesystem::path pathOf(const CString& text)
{
    return std::filesystem::path(ToUtf8(text.view()));
}

// The path with its links followed as far as it exists.
std::filesystem::path withLinksFollowed(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path result = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : result;
}

// Compares whole path parts rather than characters: /data/ab is not inside /data/a, while /data/a
// itself is.
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto inner = path.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++inner) {
        // A folder written with a trailing slash ends in an empty part that the path need not
        // match, so "/data/a/" still holds /data/a/x.qry.
        if (part->empty() && std::next(part) == folder.end())
            return true;
        if (inner == path.end() || *inner != *part)
            return false;
    }
    return true;
}

} // namespace

namespace QueryFileLocations {

void setExtraDataFolders(const std::vector<CString>& folders)
{
    settings().extraFolders = folders;
}

void setAllowOutsidePaths(bool allow)
{
    settings().allowOutside = allow;
}

bool getAllowOutsidePaths()
{
    return settings().allowOutside;
}

std::vector<CString> getDataFolders(const CString& reportFolder)
{
    std::vector<CString> folders;
    if (!reportFolder.IsEmpty())
        folders.push_back(reportFolder);
    CString userData;
    if (GetSpecialFolder(CSIDL_LOCAL_APPDATA, userData))
        folders.push_back(userData + u"/lumora");
    CString configured;
    if (ReadRegistryString(DBProductKey, u"Database", u"Data Folders", configured, MaximumFolderListLength)) {
        const std::u16string& text = configured.str();
        size_t start = 0;
        // With "a;b" the pieces end at 1 and 3, and `start` goes 0, 2, 4, which stops the loop.
        // Empty pieces, as in "a;;b", are dropped after trimming.
        while (start <= text.size()) {
            size_t end = text.find(u';', start);
            if (end == std::u16string::npos)
                end = text.size();
            CString folder(text.substr(start, end - start));
            folder.TrimLeft();
            folder.TrimRight();
            if (!folder.IsEmpty())
                folders.push_back(folder);
            start = end + 1;
        }
    }
    for (const CString& folder : settings().extraFolders)
        folders.push_back(folder);
    return folders;
}

uint32_t resolveReportFilePath(const CString& reportFolder, const CString& named, CString& resolved)
{
    if (named.IsEmpty())
        return ReportError(Status::NotSupported);
    std::filesystem::path path = pathOf(named);
    if (path.is_relative()) {
        std::error_code error;
        // A report without a folder takes relative names from the current directory, which is not
        // thereby added to the data folders.
        const std::filesystem::path base = reportFolder.IsEmpty() ? std::filesystem::current_path(error)
                                                                  : pathOf(reportFolder);
        path = base / path;
    }
    path = path.lexically_normal();
    // Set before the check, so a refused path still reaches the caller; the engine's rule below
    // passes it on as its failure text.
    resolved = CString(FromUtf8(path.string()));
    if (settings().allowOutside)
        return Status::Ok;
    const std::filesystem::path real = withLinksFollowed(path);
    for (const CString& folder : getDataFolders(reportFolder)) {
        const std::filesystem::path base = pathOf(folder);
        // Links are followed on both sides, so a data folder that is itself a link still matches.
        // Relative folders are skipped.
        if (base.is_absolute() && liesInside(real, withLinksFollowed(base)))
            return Status::Ok;
    }
    return ReportError(Status::FileOutsideDataFolders, 0, resolved);
}

void installNamedFileRule()
{
    SetQENamedFileRule([](const std::u16string& reportFolder, const std::u16string& path, std::u16string& failure) {
        CString resolved;
        const bool allowed = resolveReportFilePath(CString(reportFolder), CString(path), resolved) == Status::Ok;
        // The engine's refusal becomes 31880 again, whose message takes the
        // path alone.
        if (!allowed)
            failure = resolved.str();
        ClearCurrentError();
        return allowed;
    });
}

} // namespace QueryFileLocations
