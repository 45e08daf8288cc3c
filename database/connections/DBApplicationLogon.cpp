/*
 * Logs on to and off from servers named by driver or server type, outside a report's own
 * connections. Both directions build a fresh engine connection on the mapped driver and give it
 * the logon values. Logging on opens that connection and writes what it reports back to the
 * caller's logon; logging off uses it only as a pattern to find the matching connection, which is
 * then logged off. A separate check walks the engine's connections to tell whether one is
 * connected.
 */
#include "database/connections/DBApplicationLogon.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DBLegacyDriverNames.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/tables/DBTableRequest.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"

namespace {

// Older SQL Server drivers name their server type themselves.
constexpr const char16_t* SqlServerType = u"Microsoft SQL Server";
// The name of the property that LogOnServerWithHandle() sets before it opens the connection.
constexpr const char16_t* ConnectionHandle = u"Connection Handle";

// A new engine connection on the driver that `driver`, else `serverType`,
// maps to.
uint32_t newConnectionOnDriver(const CString& driver, const CString& serverType, DBDatabaseConnection& connection)
{
    ComPtr<IQEEngine> engine;
    if (const uint32_t status = GetEngineComponent(engine))
        return status;
    ComPtr<IQEConnection> made;
    if (const uint32_t status = GetErrorInfoText(engine->newConnection(made.out())))
        return status;
    // The driver name has precedence; the server type is tried only when the driver maps to
    // nothing. If neither maps, the call ends in NotSupported and `connection` is left unassigned.
    CString library = MapLegacyDriverName(driver);
    if (library.IsEmpty())
        library = MapLegacyDriverName(serverType);
    if (library.IsEmpty())
        return ReportError(Status::NotSupported);
    // The connection must be assigned before convertDriver(), which works on it.
    connection.assign(made.get(), nullptr);
    connection.convertDriver(library);
    return Status::Ok;
}

// The connection text's pairs, then the logon values, each a property.
uint32_t applyLogon(const DBServerLogon& logon, DBDatabaseConnection& connection)
{
    // The whole connection text is read into a list first, so a text that cannot be read fails
    // before any property reaches the connection.
    DBConnectionPropertyList properties;
    if (const uint32_t status = properties.addConnectText(logon.connectionText))
        return status;
    if (const uint32_t status = properties.applyTo(connection))
        return status;
    return connection.setLogonInfo(logon.server, logon.database, logon.user, logon.password, false);
}

bool isOlderSqlServerDriver(const CString& driver)
{
    // Only the beginning of the name counts, so q2ssql followed by a version or an extension
    // matches as well.
    return StringStartsWith(driver, u"q2ssql", false) || StringStartsWith(driver, u"qdssql", false);
}

} // namespace

// `logon` is both input and output. It is written only after the connection has opened, so a
// failed logon leaves the caller's values as they were; the driver, server type and password are
// not changed in either case.
uint32_t LogOnServerByDriver(DBServerLogon& logon)
{
    DBDatabaseConnection connection;
    if (const uint32_t status = newConnectionOnDriver(logon.driver, logon.serverType, connection))
        return status;
    const CString library = connection.getDLLName();
    // A server type that is empty or merely repeats the driver library's name says nothing new, so
    // the connection keeps the type it has, except with the older SQL Server drivers.
    if (logon.serverType.IsEmpty() || logon.serverType.CompareNoCase(library) == 0) {
        if (isOlderSqlServerDriver(logon.driver)) {
            if (const uint32_t status = connection.setServerType(SqlServerType))
                return status;
        }
    } else if (const uint32_t status = connection.setServerType(logon.serverType)) {
        return status;
    }
    // The logon values must be on the connection before it is opened below.
    if (const uint32_t status = applyLogon(logon, connection))
        return status;
    if (const uint32_t status = connection.openNoPromptFlag(false, nullptr, 0, true, false))
        return status;
    // Server, database and user are read back from the open connection, along with its description
    // text, so the caller sees what the connection reports and not just what was asked for.
    connection.getServerDatabaseUser(logon.server, logon.database, logon.user);
    logon.connectionText = connection.getDescriptionText();
    return Status::Ok;
}

uint32_t LogOnServerWithHandle(const CString& driver, uintptr_t handle)
{
    DBDatabaseConnection connection;
    // The empty server type leaves no fallback: a driver name that does not map fails with
    // NotSupported.
    if (const uint32_t status = newConnectionOnDriver(driver, CString(), connection))
        return status;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = handle ? VARIANT_TRUE : VARIANT_FALSE;
    if (const uint32_t status = connection.setProperty(ConnectionHandle, value, 0))
        return status;
    return connection.openNoPromptFlag(false, nullptr, 0, true, false);
}

uint32_t LogOffServerByDriver(const DBServerLogon& logon)
{
    // This connection is never opened here. It carries the driver, server type and logon values
    // that the search below compares.
    DBDatabaseConnection connection;
    if (const uint32_t status = newConnectionOnDriver(logon.driver, logon.serverType, connection))
        return status;
    if (!logon.serverType.IsEmpty()) {
        if (const uint32_t status = connection.setServerType(logon.serverType))
            return status;
    }
    if (const uint32_t status = applyLogon(logon, connection))
        return status;
    DBDatabaseConnection match;
    // The option decides how the logon information takes part in the match. A failed search is
    // returned, and nothing is logged off.
    if (const uint32_t status = connection.findMatchingConnection(match, DBDatabaseOptions::getMatchLogOnInfo()))
        return status;
    return match.logOff(true);
}

bool CanEnableLogOffServer()
{
    ComPtr<IQEEngine> engine;
    ComPtr<IQECollection> connections;
    // A missing engine or connection list means there is nothing to log off. The error is cleared
    // because the caller gets only a yes or no.
    if (GetEngineComponent(engine) != Status::Ok || FAILED(engine->getConnections(connections.out())) || !connections) {
        ClearCurrentError();
        return false;
    }
    LONG count = 0;
    if (FAILED(connections->getCount(&count)))
        return false;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        // An entry that cannot be read is skipped, so it does not hide a connected one further on.
        if (FAILED(connections->getItem(IndexKey(index), item.out())))
            continue;
        auto connection = ComPtr<IQEConnection>::query(item.get(), IID_IQEConnection);
        LONG state = QEConnectionNotConnected;
        // Set again because a failed getState() may have changed it; an entry that is no
        // connection counts as not connected.
        if (!connection || FAILED(connection->getState(&state)))
            state = QEConnectionNotConnected;
        // One connected entry is enough, so the walk stops at the first.
        if (state == QEConnectionConnected)
            return true;
    }
    return false;
}
