/*
 * Lets the user pick a cube description file and builds a connection text from it, through a
 * browser function that can be replaced. The current connection text supplies the proposed file
 * and the database; its relative paths are made absolute against the report's folder for this, and
 * paths inside that folder are made relative again on output. The description is read before the
 * database is settled, so an unusable file ends the browse early. The caller's connection text is
 * written only on success.
 */
#include "designer/experts/OlapConnectionBrowser.h"

#include "engines/olap/OlapCubeDescription.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/InstalledMaker.h"
#include "platform/user/FileDialogs.h"
#include "report/olap/OlapConnectionCredentials.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr uint32_t OlapConnectionFailed = 31794;
constexpr const char16_t* CubeDescriptionFilter = u"Cube Descriptions|*.xml|All Files|*.*|";
constexpr const char16_t* DatabaseFilter = u"SQLite Databases|*.sqlite;*.db|All Files|*.*|";

InstalledMaker<OlapConnectionBrowser> installedBrowser;

// `path` made absolute against the report's folder.
CString locatedPath(const CString& reportFolder, const CString& path)
{
    // An absent value must stay empty: joined to the folder it would become the folder itself, and
    // the browse would take that for a database.
    if (path.IsEmpty())
        return path;
    std::filesystem::path located(path.ToUtf8());
    if (located.is_relative() && !reportFolder.IsEmpty())
        located = std::filesystem::path(reportFolder.ToUtf8()) / located;
    return CString::FromUtf8(located.lexically_normal().string());
}

// `path` relative to the report's folder when it lies in it, as the report's
// own locations are written; else as it is.
CString reportRelativePath(const CString& reportFolder, const CString& path)
{
    if (reportFolder.IsEmpty())
        return path;
    const std::filesystem::path folder = std::filesystem::path(reportFolder.ToUtf8()).lexically_normal();
    const std::filesystem::path relative =
        std::filesystem::path(path.ToUtf8()).lexically_normal().lexically_relative(folder);
    // With the folder C:/reports, C:/reports/cubes/sales.xml becomes cubes/sales.xml.
    // C:/other/sales.xml would become ../other/sales.xml, so its first part sends it back
    // unchanged; an empty result means that no relative form exists, as between two drives.
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return path;
    return CString::FromUtf8(relative.generic_string());
}

// The host's file dialog: false when the user cancels.
bool askForFile(const OlapConnectionBrowseRequest& request, const CString& proposal, const char16_t* filter,
    const char16_t* extension, CString& chosen)
{
    FileDialogRequest dialog;
    dialog.owner = request.owner;
    dialog.fileName = std::u16string(proposal.view());
    dialog.initialFolder = std::u16string(request.reportFolder.view());
    dialog.filter = filter;
    dialog.defaultExtension = extension;
    // OFN_NOCHANGEDIR keeps the dialog from leaving the process in another current directory.
    dialog.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    std::u16string path;
    if (!GetHostFileDialogSink()->showFileDialog(dialog, path))
        return false;
    chosen = CString(path.c_str());
    return true;
}

// The name of the cube the file describes; false when it describes none.
bool describedCube(const CString& file, CString& name)
{
    // Binary mode hands the bytes to the description reader without newline translation.
    std::ifstream stream(file.ToUtf8(), std::ios::binary);
    if (!stream)
        return false;
    std::ostringstream text;
    text << stream.rdbuf();
    if (text.str().size() > olap::MaxDescriptionBytes)
        return false;
    olap::CubeDescription description;
    std::string error;
    if (olap::ReadCubeDescription(text.str(), description, error) != olap::DescriptionOk)
        return false;
    name = CString::FromUtf8(description.name);
    // A description without a name counts as none, since the connection text needs a CUBE value.
    return !name.IsEmpty();
}

} // namespace

OlapConnectionBrowser InstallOlapConnectionBrowser(OlapConnectionBrowser browser)
{
    // The returned browser may be null, which stands for the default; passing it back here
    // restores that state.
    return installedBrowser.exchange(browser);
}

OlapConnectionBrowser GetOlapConnectionBrowser()
{
    OlapConnectionBrowser browser = installedBrowser.get();
    return browser ? browser : BrowseOlapCubeDescription;
}

CString OlapConnectionValue(const CString& connection, const char16_t* key)
{
    const std::u16string_view wanted(key);
    // The first item whose name matches wins, and items without an equals sign are skipped. The
    // name is trimmed before the comparison; only the part after the first equals sign is the
    // value, so a value may hold further ones.
    for (const std::u16string_view item : SplitOlapConnectionItems(connection.view())) {
        const size_t equals = item.find(u'=');
        if (equals == std::u16string_view::npos)
            continue;
        const std::u16string_view name = TrimOlapConnectionText(item.substr(0, equals));
        if (CString(std::u16string(name).c_str()).CompareNoCase(CString(std::u16string(wanted).c_str())) == 0) {
            const std::u16string value(UnquoteOlapConnectionValue(item.substr(equals + 1)));
            return CString(value.c_str());
        }
    }
    return CString();
}

uint32_t BrowseOlapCubeDescription(const OlapConnectionBrowseRequest& request, CString& connection)
{
    const CString current = locatedPath(request.reportFolder, OlapConnectionValue(request.currentConnection,
        u"DATASOURCE"));
    CString cubeFile;
    if (!askForFile(request, current, CubeDescriptionFilter, u"xml", cubeFile))
        return ReportError(Status::UserCancelled);
    CString cube;
    // The file's path is tested before the file is read, and the cube's name after it, because the
    // name comes from the description and is quoted in the result too.
    if (cubeFile.Find(u'"') >= 0 || !describedCube(cubeFile, cube) || cube.Find(u'"') >= 0)
        return ReportError(OlapConnectionFailed);
    CString database = locatedPath(request.reportFolder, OlapConnectionValue(request.currentConnection,
        u"DATABASE"));
    // The dialog opens only when the current text has no DATABASE value; a database that is
    // already named is taken without asking.
    if (database.IsEmpty() && !askForFile(request, CString(), DatabaseFilter, u"sqlite", database))
        return ReportError(Status::UserCancelled);
    if (database.Find(u'"') >= 0)
        return ReportError(OlapConnectionFailed);
    const CString& folder = request.reportFolder;
    // A typical result is DATASOURCE="cubes/sales.xml";DATABASE="sales.sqlite";CUBE="Sales".
    connection = CString(u"DATASOURCE=\"") + reportRelativePath(folder, locatedPath(folder, cubeFile))
        + CString(u"\";DATABASE=\"") + reportRelativePath(folder, database) + CString(u"\";CUBE=\"") + cube
        + CString(u"\"");
    return Status::Ok;
}
