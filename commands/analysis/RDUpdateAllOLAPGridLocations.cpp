/*
 * Moves the OLAP grids that match an old server and database to a single cube information, which
 * is given at construction or made when the walk meets its first match. perform drives it:
 * chooseNewCube fills m_newCube from the connection or from the dialog, and later matches reuse
 * that pointer. What each grid moves from and to is gathered in two flags during the walk, and
 * these decide which report-wide follow-ups run after it. Connection text passes through
 * stripSecretItems before any cube information receives it.
 */
#include "commands/analysis/RDUpdateAllOLAPGridLocations.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapReportUpdates.h"
#include "commands/analysis/VOlapGridSetLocation.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/QEConnectionText.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/olap/OlapConnectionCredentials.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "totals/olap/DSOlapValueGridManager.h"

#include <new>

IMPLEMENT_DYNAMIC(RDUpdateAllOLAPGridLocations, RDNotUndoableCommand)

namespace {

// Only this answer of the comparison counts as equal; any other result makes the location a
// different one.
constexpr int32_t LocaleEqual = 2;
// The views' hint of a change of an object's contents.
constexpr int32_t ContentsChanged = 1004;

bool sameLocation(const CString& wanted, BSTR text)
{
    // A null text compares as an empty one, so a cube information without a server name matches an
    // empty old server name.
    return LocaleCompareStrings(0, wanted.GetString(), -1, text ? text : u"", -1) == LocaleEqual;
}

} // namespace

RDUpdateAllOLAPGridLocations::RDUpdateAllOLAPGridLocations(RDReportDocument* document, const CString& oldServer,
    const CString& oldDatabase, RDOlapCubeInfo* newCube, HWND owner)
    : RDNotUndoableCommand(document), m_reportDocument(document), m_oldServer(oldServer),
      m_oldDatabase(oldDatabase), m_newCube(newCube), m_owner(owner)
{
}

// The connection is copied without throwing; if the copy cannot be allocated the pointer stays
// null, and perform answers NotSupported because it has neither a cube nor a connection.
RDUpdateAllOLAPGridLocations::RDUpdateAllOLAPGridLocations(RDReportDocument* document, const CString& oldServer,
    const CString& oldDatabase, const DBDatabaseConnection& newConnection, HWND owner)
    : RDNotUndoableCommand(document), m_reportDocument(document), m_oldServer(oldServer),
      m_oldDatabase(oldDatabase), m_newConnection(new (std::nothrow) DBDatabaseConnection(newConnection)),
      m_owner(owner)
{
}

RDUpdateAllOLAPGridLocations::~RDUpdateAllOLAPGridLocations() = default;

// The text is taken apart and rebuilt from the pairs that may stay. With "Token" among the secret
// names, the pair token=b is dropped whatever its case, while Server=a stays as long as
// IsOlapCredentialKey does not claim it. `kept` is written only on success.
uint32_t RDUpdateAllOLAPGridLocations::stripSecretItems(const CString& text, const std::vector<CString>& secretNames,
    CString& kept)
{
    QEConnectionPairs pairs;
    if (!ParseConnectionText(text.str(), pairs))
        return ReportError(Status::NotSupported);
    std::u16string out;
    for (const auto& [name, value] : pairs) {
        bool secret = IsOlapCredentialKey(name);
        for (const CString& secretName : secretNames)
            secret = secret || secretName.CompareNoCase(CString(name.c_str())) == 0;
        // Values go back through ConnectionTextValue, not as parsed, and each pair ends in a
        // semicolon; if every pair is secret the result is empty.
        if (!secret)
            out += name + u"=" + ConnectionTextValue(value) + u";";
    }
    kept = CString(out.c_str());
    return Status::Ok;
}

std::vector<CString> RDUpdateAllOLAPGridLocations::secretPropertyNames() const
{
    std::vector<CString> names;
    int32_t count = 0;
    // Without a connection or a property count the list is empty. The error is cleared because the
    // caller carries on and gets no status from here.
    if (!m_newConnection || m_newConnection->getVisiblePropertyCount(count) != Status::Ok) {
        ClearCurrentError();
        return names;
    }
    for (int32_t i = 0; i < count; ++i) {
        CString name;
        VARIANT value;
        // Initialised before the call and cleared in each round whatever the outcome, since a
        // VARIANT may own a string or an object.
        VariantInit(&value);
        int32_t attributes = 0;
        if (m_newConnection->getPropertyAt(i, name, value, attributes) == Status::Ok
            && (attributes & QEPropertySecret) != 0)
            names.push_back(name);
        else
            ClearCurrentError();
        VariantClear(&value);
    }
    return names;
}

uint32_t RDUpdateAllOLAPGridLocations::makeCubeFromConnection()
{
    RDReportDefinition* report = m_reportDocument->getReportDefinition();
    RDOLAPCubeManager* cubes = report ? report->getOlapCubeManager() : nullptr;
    // perform comes here only without a cube, and its own check has then made sure of the
    // connection.
    if (!m_newConnection || !cubes)
        return ReportError(Status::MemoryFull);
    CString serverType;
    CString connection;
    CString server;
    CString database;
    (void)m_newConnection->getStringProperty(ServerTypeProperty, serverType);
    (void)m_newConnection->getStringProperty(ConnectionStringProperty, connection);
    (void)m_newConnection->getStringProperty(ServerNameProperty, server);
    (void)m_newConnection->getStringProperty(DatabaseNameProperty, database);
    const CString library = m_newConnection->getDLLName();
    // The report keeps no credentials: what the connection holds as secret
    // never reaches the cube information, which is stored with the report.
    CString kept;
    // Stripping comes before the cube manager is asked, so text that cannot be parsed ends the
    // command without a new cube information.
    if (const uint32_t status = stripSecretItems(connection, secretPropertyNames(), kept))
        return status;
    RDOlapCubeInfo* made = nullptr;
    if (!cubes->findOrCreate(nullptr, nullptr,
            {serverType.GetString(), nullptr, library.GetString(), server.GetString(), database.GetString(), nullptr,
                nullptr},
            made)
        || !made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->setPlainConnectionString(kept))
        return status;
    // Set last, so a failure above leaves m_newCube null. The pointer is not owned here; the
    // command never deletes it.
    m_newCube = made;
    return Status::Ok;
}

uint32_t RDUpdateAllOLAPGridLocations::chooseNewCube(RDOlapGridObject& grid)
{
    constexpr UINT Question = MB_YESNO | MB_ICONQUESTION;
    // Any answer but Yes leads on to the second question, and there any answer but Yes cancels.
    if (MessageBoxFromResourcesForWindow(m_owner, CaptionString, PropagateQuestionString, Question) == IDYES)
        return makeCubeFromConnection();
    if (MessageBoxFromResourcesForWindow(m_owner, CaptionString, ChooseQuestionString, Question) != IDYES)
        return ReportError(Status::UserCancelled);
    VOlapGridSetLocation dialog(grid, m_owner);
    if (dialog.doModal() != IDOK)
        return ReportError(Status::UserCancelled);
    m_newCube = dialog.getCubeInfo();
    return m_newCube ? Status::Ok : ReportError(Status::MemoryFull);
}

// Both names must match; a grid on the same server but another database stays where it is.
bool RDUpdateAllOLAPGridLocations::isOnOldLocation(const RDOlapCubeInfo& cube) const
{
    return sameLocation(m_oldServer, cube.getText(RDOlapCubeInfo::ServerName))
        && sameLocation(m_oldDatabase, cube.getText(RDOlapCubeInfo::DatabaseName));
}

uint32_t RDUpdateAllOLAPGridLocations::perform()
{
    RDReportDefinition* report = m_reportDocument ? m_reportDocument->getReportDefinition() : nullptr;
    if (!report || (!m_newCube && !m_newConnection))
        return ReportError(Status::NotSupported);
    bool ontoEssbase = false;
    bool ontoOleDb8 = false;
    for (int32_t i = 0; i < report->getOlapGridObjectCount(); ++i) {
        auto* grid = dynamic_cast<RDOlapGridObject*>(report->getOlapGridObjectAt(i));
        RDOlapGridDefinition* definition = grid ? grid->getOlapGridDefinition() : nullptr;
        const RDOlapCubeInfo* old = definition ? definition->getCubeInfo() : nullptr;
        // Grids without a definition or cube information are passed over, so they never trigger
        // the questions.
        if (!old || !isOnOldLocation(*old))
            continue;
        if (!m_newCube) {
            if (const uint32_t status = chooseNewCube(*grid))
                return status;
        }
        // An Essbase grid of the long form, or one with columns, needs its
        // members bound again on the short form.
        ontoEssbase = ontoEssbase || (m_newCube->isEssbaseServer()
            && (old->isEssbaseServerLong() || definition->getColumnDimensionCount() > 0));
        // Both flags are worked out before updateLocation, while `old` still describes where the
        // grid comes from. Once true they stay true, so one grid is enough: a move from OLE DB for
        // OLAP before version 8 to version 8 sets this one, while a grid already on version 8
        // leaves it as it was.
        ontoOleDb8 = ontoOleDb8
            || (old->isOleDbForOlap() && !old->isOleDbForOlap8() && m_newCube->isOleDbForOlap8());
        // Every failure is shown, but only the first status is kept, for getFirstGridFailure; it
        // does not enter the result of perform.
        if (const uint32_t status = grid->updateLocation(m_newCube)) {
            if (!m_firstGridFailure)
                m_firstGridFailure = status;
            ShowError(status, m_owner);
        }
        m_reportDocument->setModified(TRUE, FALSE);
        // The kept values go before the views are told, so a view that redraws on the notice does
        // not find values of the old location.
        if (auto* kept = dynamic_cast<DSOlapValueGridManager*>(m_reportDocument->getOlapGridManager()))
            kept->removeObjectGrids(static_cast<uint16_t>(grid->getGridNumber()));
        // The record lives on the stack and is valid only while fireChange runs.
        RDChangeObjectContentsData record(grid);
        m_reportDocument->fireChange(nullptr, ContentsChanged, &record);
    }
    // Runs once for the whole report, after the walk. A failure here returns before the group
    // conditions are updated.
    if (ontoEssbase)
        if (const uint32_t status = UpdateEssbaseGrids(report))
            return status;
    return ontoOleDb8 ? UpdateReportOlapGroupConditions(report) : Status::Ok;
}
