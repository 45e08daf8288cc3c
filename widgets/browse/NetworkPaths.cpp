/*
 * Converts drive paths to network paths in steps. toNetworkPath splits off the file name and
 * passes the folder to getNetworkPath, which first looks for a mapped drive and otherwise goes
 * through localPathToUNC to findShareForPath. The functions keep no state of their own; they work
 * from the share table passed in.
 */
#include "widgets/browse/NetworkPaths.h"

#include "foundation/strings/TextComparison.h"

#include <string>

namespace {

// The system's limits on the parts of a split path and on a folder path.
constexpr size_t NetworkPartLimit = 255;
constexpr int NetworkFolderBuffer = 261;

std::u16string networkText(const CString& text)
{
    return std::u16string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

bool isDriveLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

char16_t upperDriveLetter(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool sameTextNoCase(const std::u16string& a, const std::u16string& b)
{
    return CompareStringsNoCase(a.c_str(), b.c_str()) == 0;
}

// The drive and folder part of the path ("D:\reports\") and the file name
// with its extension; false when a part is longer than the system splits.
bool splitNetworkPath(const std::u16string& path, std::u16string& folder, std::u16string& file)
{
    // For "D:\reports\a.rpt" the drive takes 2 characters and fileStart ends at 11, giving the
    // folder "D:\reports\" and the file "a.rpt". The folder keeps its last separator, so the
    // converted folder and the file name can be joined directly.
    const size_t driveLength = path.size() >= 2 && path[1] == u':' ? 2 : 0;
    size_t fileStart = driveLength;
    for (size_t i = driveLength; i < path.size(); ++i)
        if (isSeparator(path[i]))
            fileStart = i + 1;
    file = path.substr(fileStart);
    const size_t dot = file.rfind(u'.');
    const size_t nameLength = dot == std::u16string::npos ? file.size() : dot;
    // Directory, name and extension are measured separately, the extension with its dot: "a.rpt"
    // counts as 1 and 4.
    if (fileStart - driveLength > NetworkPartLimit || nameLength > NetworkPartLimit
        || file.size() - nameLength > NetworkPartLimit)
        return false;
    folder = path.substr(0, fileStart);
    return folder.size() < static_cast<size_t>(NetworkFolderBuffer);
}

} // namespace

BOOL isUNCPath(const CString& path)
{
    return path.GetLength() >= 2 && path[0] == u'\\' && path[1] == u'\\';
}

CString toNetworkPath(const CString& path, const NetworkShareTable& table)
{
    if (path.IsEmpty() || isUNCPath(path))
        return path;
    std::u16string folder;
    std::u16string file;
    // A bare file name has an empty folder and comes back as it is.
    if (!splitNetworkPath(networkText(path), folder, file) || folder.empty())
        return path;
    CString converted;
    BOOL isLocalDrive = FALSE;
    if (!getNetworkPath(converted, NetworkFolderBuffer, CString(folder.c_str()), &isLocalDrive, TRUE, table))
        return path;
    return converted + CString(file.c_str());
}

CString toNetworkPath(const CString& path)
{
    return toNetworkPath(path, GetNetworkShareHost()->shareTable());
}

BOOL getNetworkPath(CString& out, int outSize, const CString& path, BOOL* isLocalDrive, BOOL convertLocal,
    const NetworkShareTable& table)
{
    if (isLocalDrive)
        *isLocalDrive = FALSE;
    // Emptied before path is read, so out and path must be different objects.
    out.Empty();
    if (path.GetLength() < 3 || !isDriveLetter(path[0]) || path[1] != u':' || path[2] != u'\\' || outSize < 1)
        return FALSE;
    const std::u16string text = networkText(path);
    std::u16string converted;
    const DriveConnection* connection = nullptr;
    // The loop runs to the end, so if a letter is listed twice the last connection wins.
    for (const DriveConnection& candidate : table.connections)
        if (upperDriveLetter(candidate.letter) == upperDriveLetter(text[0]))
            connection = &candidate;
    if (connection) {
        // Dropping the letter and colon keeps the backslash: with X connected to
        // "\\server\reports", "X:\q1\" becomes "\\server\reports\q1\".
        converted = connection->remoteName + text.substr(2);
    } else {
        if (isLocalDrive)
            *isLocalDrive = TRUE;
        if (!convertLocal)
            return FALSE;
        // A folder outside the shares comes back unchanged from localPathToUNC, and the function
        // still answers TRUE with that path.
        converted = networkText(localPathToUNC(path, table));
    }
    // One place is kept for the terminator, so at most outSize - 1 characters fit.
    if (converted.size() >= static_cast<size_t>(outSize))
        return FALSE;
    out = CString(converted.c_str());
    return TRUE;
}

CString localPathToUNC(const CString& path, const NetworkShareTable& table)
{
    CString shareRelative;
    if (!findShareForPath(path, shareRelative, table) || table.computerName.empty())
        return path;
    return CString(u"\\\\") + CString(table.computerName.c_str()) + CString(u"\\") + shareRelative;
}

BOOL findShareForPath(const CString& path, CString& shareRelative, const NetworkShareTable& table)
{
    const std::u16string text = networkText(path);
    // Table order decides between nested shares: the first match is taken, even if a later share
    // lies deeper.
    for (const NetworkShare& share : table.shares) {
        if (share.path.empty() || share.netName.empty() || share.netName.back() == u'$')
            continue;
        const size_t length = share.path.size();
        if (text.size() < length || !sameTextNoCase(text.substr(0, length), share.path))
            continue;
        const bool sharesRoot = isSeparator(share.path.back());
        // Only a whole folder name matches: D:\Data holds D:\Data\x, not D:\Database.
        if (!sharesRoot && text.size() > length && !isSeparator(text[length]))
            continue;
        // With "D:\Data" shared as "Data", "D:\Data\x\" leaves "\x\" and gives "Data\x\". With
        // "D:\" shared as "Root", "D:\x\" leaves "x\", so the separator is added to give
        // "Root\x\".
        const std::u16string rest = text.substr(length);
        shareRelative = CString((share.netName + (sharesRoot ? u"\\" : u"") + rest).c_str());
        return TRUE;
    }
    return FALSE;
}
