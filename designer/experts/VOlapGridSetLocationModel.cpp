/*
 * Holds a cube location as five texts and turns it into cube information for the report. The
 * constructor copies the texts from the grid, select replaces them together from the connection
 * browser's answer, and createCubeInfo finds them in, or adds them to, the report's cube manager.
 * Nothing is written back to the grid here. The report definition is kept as a bare pointer, so it
 * has to outlive the model.
 */
#include "designer/experts/VOlapGridSetLocationModel.h"

#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "database/olap/OlapConnectionCipher.h"
#include "database/olap/OlapConnectionTexts.h"
#include "designer/experts/OlapConnectionBrowser.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <filesystem>
#include <system_error>

namespace {

CString textOf(const RDOlapCubeInfo* cube, size_t index)
{
    // The length comes from the BSTR itself; a missing cube or text gives an empty string.
    const BSTR text = cube ? cube->getText(index) : nullptr;
    return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
}

const OLECHAR* orNull(const CString& text)
{
    // The cube manager gets a null pointer for an empty text. Otherwise the pointer is borrowed
    // from the CString and lasts only while that is unchanged.
    return text.IsEmpty() ? nullptr : text.GetString();
}

CString folderOfReport(const RDReportDefinition* definition)
{
    const RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    // A report without a path, such as one not yet saved, has no folder.
    if (!document || document->GetPathName().IsEmpty())
        return CString();
    std::error_code failed;
    // The error_code overload reports a failure without throwing. With /work as current directory,
    // reports/sales.rpt becomes /work/reports/sales.rpt and the result is /work/reports/, with its
    // closing slash.
    const std::filesystem::path file = std::filesystem::absolute(document->GetPathName().ToUtf8(), failed);
    return failed ? CString() : CString::FromUtf8(file.parent_path().string() + "/");
}

} // namespace

VOlapGridSetLocationModel::VOlapGridSetLocationModel(const RDOlapGridObject& grid)
    : m_definition(grid.getReportDefinition())
{
    const RDOlapGridDefinition* definition = grid.getOlapGridDefinition();
    const RDOlapCubeInfo* cube = definition ? definition->getCubeInfo() : nullptr;
    m_serverType = textOf(cube, RDOlapCubeInfo::ServerType);
    m_driverLibrary = textOf(cube, RDOlapCubeInfo::DriverName);
    m_server = textOf(cube, RDOlapCubeInfo::ServerName);
    m_cube = textOf(cube, RDOlapCubeInfo::DatabaseName);
    m_connectionText = textOf(cube, RDOlapCubeInfo::ConnectionString);
}

uint32_t VOlapGridSetLocationModel::createCubeInfo(RDOlapCubeInfo*& cubeInfo) const
{
    cubeInfo = nullptr;
    if (m_serverType.IsEmpty() && m_driverLibrary.IsEmpty() && m_server.IsEmpty() && m_cube.IsEmpty()
        && m_connectionText.IsEmpty())
        return Status::Ok;
    RDOLAPCubeManager* cubes = m_definition ? m_definition->getOlapCubeManager() : nullptr;
    if (!cubes)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = RDOLAPCubeManager::findOrAddFromTexts(*cubes, orNull(m_serverType),
            orNull(m_driverLibrary), orNull(m_server), orNull(m_cube), orNull(m_connectionText), cubeInfo))
        return status;
    // The location is the report's own: its files are reached under the
    // report's rules, relative ones from the report's folder.
    if (cubeInfo)
        cubeInfo->setNamedByReport(true);
    return Status::Ok;
}

uint32_t VOlapGridSetLocationModel::runOlapConnectionBrowser(HWND owner, CString& dataSource, CString& server,
    CString& connectionText, CString& cube) const
{
    if (const uint32_t status = EnsureOlapComponentInstalled())
        return status;
    OlapConnectionBrowseRequest request;
    request.owner = owner;
    request.reportFolder = folderOfReport(m_definition);
    // A stored text that cannot be deciphered does not stop the browsing: its error is cleared and
    // the browser still runs.
    if (!m_connectionText.IsEmpty() && DecipherOlapConnectionString(m_connectionText, request.currentConnection,
                                           OlapFormScrambled) != Status::Ok)
        ClearCurrentError();
    CString plain;
    if (const uint32_t status = GetOlapConnectionBrowser()(request, plain))
        return status;
    // The stored form never keeps the credentials: they are asked at logon.
    CString stored;
    if (const uint32_t status = EncipherOlapConnectionString(plain, stored, OlapFormScrambled))
        return status;
    CString user;
    // The parts are read from the stored text, so they match what is kept; the user name the
    // parser also yields is dropped here.
    if (const uint32_t status = ParseOlapConnectionString(stored, dataSource, server, cube, user))
        return status;
    connectionText = stored;
    return Status::Ok;
}

bool VOlapGridSetLocationModel::select(HWND owner)
{
    CString dataSource;
    CString server;
    CString connectionText;
    CString cube;
    // The answers go into locals first, so a cancel or failure leaves the members as they were.
    if (const uint32_t status = runOlapConnectionBrowser(owner, dataSource, server, connectionText, cube)) {
        // A cancel can also sit in the error chain under another status, so both are looked at
        // before deciding to stay silent.
        const CSErrorInfoRef chain = GetCurrentError();
        if (status == Status::UserCancelled || (chain.get() && chain.get()->hasCode(Status::UserCancelled)))
            ClearCurrentError();
        else
            ShowError(status, owner);
        return false;
    }
    m_serverType = dataSource;
    m_server = server;
    m_connectionText = connectionText;
    m_cube = cube;
    m_driverLibrary = OlapDriverLibrary;
    // The cube is opened now, so that the engine knows it under the user's
    // logon; how that went is not the dialog's to tell.
    RDOlapCubeInfo* made = nullptr;
    if (createCubeInfo(made) == Status::Ok && made) {
        ComPtr<IUnknown> connection;
        (void)made->connect(connection.out());
    }
    // Drops whatever error the opening left; the selection still counts as made.
    ClearCurrentError();
    return true;
}
