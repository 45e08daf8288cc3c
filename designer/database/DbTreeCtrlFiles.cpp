// Database files in the explorer tree: the file dialog of "Find Database
// File" with a filter for the node's driver, and each chosen file opened as
// a connection under the node (or kept as a file item under the query and
// dictionary nodes).
#include "designer/database/DbTreeCtrl.h"

#include "automation/shared/DatabaseFileFilterList.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "designer/database/DatabaseFileConnectionText.h"
#include "designer/database/DatabaseFileFolder.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/CSString.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"

#include <array>
#include <filesystem>
#include <vector>

namespace {

constexpr uint32_t FilesNoReportTextId = 22822;
constexpr uint32_t FilesNoReportCaptionId = 22823;
constexpr uint32_t FilesAllFilesId = 26024;
constexpr uint32_t FilesAllPatternId = 26025;
constexpr int FilesMaximumNamePart = 255;

// One driver's own entry in the file dialog: the driver name to match, then the string ids of the
// entry's label and of its file pattern.
struct FilesDriverFilter {
    const char16_t* dll;
    uint32_t description;
    uint32_t pattern;
};

// databaseFileFilter takes the first row whose name matches without regard to case; a driver that
// is not in this table gets the general list instead.
constexpr std::array<FilesDriverFilter, 4> FilesDriverFilters = {{
    {u"lmdb_q2bact3.dll", 26040, 26041},
    {u"lmdb_q2bbde.dll", 26042, 26043},
    {u"lmdb_q2bbtrv.dll", 26018, 26019},
    {u"lmdb_q2bxbse.dll", 26014, 26015},
}};

CString filesLoaded(uint32_t id)
{
    CSString text;
    return text.loadStringSafe(id) ? CString(text) : CString();
}

// The file's name and its ending, each cut to what a name part may hold.
CString filesDisplayName(const std::filesystem::path& path)
{
    // Each part is cut by itself, so a very long stem can't push the ending out. The result holds
    // at most 510 characters.
    const CString stem = CString::FromUtf8(path.stem().string()).Left(FilesMaximumNamePart);
    const CString ending = CString::FromUtf8(path.extension().string()).Left(FilesMaximumNamePart);
    return stem + ending;
}

// The paths of a dialog's answer: one each, ended by a NUL.
std::vector<std::u16string> filesChosenPaths(const std::u16string& answer)
{
    std::vector<std::u16string> paths;
    size_t start = 0;
    while (start < answer.size()) {
        // The last path may lack its NUL: find then gives npos, which is clipped to the end of the
        // text.
        const size_t end = std::min(answer.find(u'\0', start), answer.size());
        // Two NULs in a row make an empty piece, which is dropped. An answer of a, NUL, b, NUL,
        // NUL thus yields the two paths a and b.
        if (end > start)
            paths.push_back(answer.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

} // namespace

CString DbTreeCtrl::databaseFileFilter(const DbItem& node) const
{
    // The filter is made of label and pattern pairs separated by bars and closed by a double bar.
    // The driver's own pair stands first, then the one for all files.
    for (const FilesDriverFilter& row : FilesDriverFilters)
        if (node.getDatabaseDllName().CompareNoCase(row.dll) == 0)
            return filesLoaded(row.description) + u"|" + filesLoaded(row.pattern) + u"|" +
                filesLoaded(FilesAllFilesId) + u"|" + filesLoaded(FilesAllPatternId) + u"||";
    std::vector<DatabaseFileFilter> list;
    int32_t count = 0;
    BuildDatabaseFileFilterList(list, count);
    std::vector<std::pair<CString, CString>> pairs;
    for (const DatabaseFileFilter& each : list)
        pairs.emplace_back(each.description, each.pattern);
    CString filter = buildFileFilter(pairs);
    // The dialog takes the filter without the line end that closes the list.
    filter.TrimRight();
    return filter;
}

bool DbTreeCtrl::findDatabaseFiles(DbItem& node)
{
    FileDialogRequest request;
    request.filter = databaseFileFilter(node).GetString();
    request.initialFolder = GetDatabaseFileFolder().GetString();
    // Several files may be picked at once, so the answer is a list of paths; a name typed in must
    // exist.
    request.flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_SHAREAWARE;
    std::u16string answer;
    if (!GetHostFileDialogSink()->showFileDialog(request, answer))
        return false;
    const std::vector<std::u16string> paths = filesChosenPaths(answer);
    if (paths.empty())
        return false;
    // The folder of the first path is remembered for the next dialog. This happens before a file
    // is opened, so it holds even when opening fails.
    SetDatabaseFileFolder(CString::FromUtf8(std::filesystem::path(CString(paths.front()).ToUtf8()).parent_path().string()));
    const CString category = node.getCategoryName();
    // Under these two nodes a file is just listed, not opened; addDatabaseFileToReport can put it
    // into the report later.
    const bool asItems = category == u"Metadata / Query" || category == u"Dictionary / Query";
    bool result = false;
    for (const std::u16string& each : paths) {
        const CString path(each);
        const std::filesystem::path file(path.ToUtf8());
        if (asItems) {
            addFileItem(&node, path, filesDisplayName(file), TableImage, DbItem::MetadataQueryKind);
            continue;
        }
        // The ending is compared without regard to case, so SALES.QRY counts. A query file goes
        // through the report's data interface, not through the engine session.
        if (path.GetLength() >= 4 && path.Right(4).CompareNoCase(u".qry") == 0) {
            // A query file can't be added without a data interface. The return also leaves the
            // files after it untouched, while what was added before stays in the tree.
            if (!m_dataInterface) {
                const CString text = filesLoaded(FilesNoReportTextId);
                const CString caption = filesLoaded(FilesNoReportCaptionId);
                MessageBoxW(m_hWnd, text.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
                return false;
            }
            DBDatabaseConnection made(m_dataInterface);
            if (const uint32_t status = m_dataInterface->addQueryFile(path, false, &made)) {
                ShowError(status, m_hWnd);
                return false;
            }
            ComPtr<IQEConnection> connection(made.get());
            result = addConnectionItem(node, connection);
            notifyOwner();
            continue;
        }
        result = openDatabaseFile(node, path);
    }
    return result;
}

bool DbTreeCtrl::openDatabaseFile(DbItem& node, const CString& path)
{
    // The connection reaches the tree in the last step. A failure before that returns and lets the
    // ComPtr release it, so no half-made item is left behind.
    ComPtr<IQEConnection> connection;
    if (!m_engineSession || FAILED(m_engineSession->newConnection(connection.out())) || !connection)
        return false;
    // The node's driver only when the engine may use it: a path or an
    // unknown name opens nothing.
    if (!node.getDatabaseDllName().IsEmpty() && FAILED(connection->setDriverName(node.getDatabaseDllName().GetString())))
        return false;
    // Asked for after the driver is set, because the text is made for this very connection. An
    // empty text ends the attempt.
    const CString text = DatabaseFileConnectionText(*connection, path);
    if (text.IsEmpty() || FAILED(connection->putConnectionText(text.GetString())))
        return false;
    return addConnectionItem(node, connection);
}
