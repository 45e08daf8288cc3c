// The report-level operations on the connections of the report's tables:
// collecting them, opening them in report order, closing them, refreshing
// changed parameters and procedures, and the logon methods by table index.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "platform/com/ComPtr.h"

#include <new>

// Works on the report's connections by walking its table list and asking each table for the
// connection it reads through. collectConnections reduces the tables to distinct connections; the
// count, the lookup by number and the parameter refresh build that list anew on each call, so a
// connection's number holds only while the tables and their order stay the same. Opening and
// closing go table by table instead, and meet a connection shared by several tables more than
// once. The logon methods first turn an index into a table through tableAtLogonIndex and then act
// on that table's connection.
uint32_t DBDataInterface::collectConnections(DBDatabaseConnectionList& connections) const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        DBDatabaseConnection connection(const_cast<DBDataInterface*>(this));
        if (const uint32_t status = m_tables.getTable(index)->getConnection(connection))
            return status;
        // Tables on connections A, B, A give the list A, B: the first table that uses a connection
        // fixes its place, which is the number getConnectionAt takes.
        bool known = false;
        for (int32_t seen = 0; seen < connections.getSize() && !known; ++seen)
            known = connections.getConnection(seen)->isSame(connection);
        if (known)
            continue;
        // The list gets a heap copy because the local goes at the end of the pass. A copy the list
        // did not accept is deleted here; after a failed allocation the delete acts on null, which
        // does nothing.
        auto* copy = new (std::nothrow) DBDatabaseConnection(connection);
        if (!copy || !connections.add(copy)) {
            delete copy;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DBDataInterface::openDatabaseConnections(bool partialEnough, uint16_t& prompted, bool noLogonDialog,
    bool force)
{
    prompted = 0;
    // The trace writes its elapsed time when it goes.
    DiagnosticLogger trace;
    trace.start(u"Opening database connections", 0);
    trace.writeNumberEntry(u"Number of tables in report", m_tables.getSize());
    // The first failure ends the loop, and connections opened for earlier tables stay open.
    // tolerateLogonRequired is passed as false, so a logon that is still required counts as a
    // failure.
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        if (const uint32_t status = openTableConnection(partialEnough, *m_tables.getTable(index), prompted,
                noLogonDialog, false, force))
            return status;
    }
    return Status::Ok;
}

// Two cases return Ok without opening anything: a connection that is already open far enough, and
// a table without a command state. `force` skips only the first of these checks, so a table
// without a command state is left alone even then.
uint32_t DBDataInterface::openTableConnection(bool partialEnough, DBDatabaseTable& table, uint16_t& prompted,
    bool noLogonDialog, bool tolerateLogonRequired, bool force)
{
    prompted = 0;
    DBDatabaseConnection connection(this);
    if (const uint32_t status = table.getConnection(connection))
        return status;
    // This comes before the early returns so that a connection which needs no opening is touched
    // as well.
    connection.touch();
    if (!force && connection.isConnected(partialEnough))
        return Status::Ok;
    if (!table.getCommandState())
        return Status::Ok;
    // noLogonDialog overrides the report's own prompt mode with 0.
    if (const uint32_t status = connection.open(partialEnough, this, noLogonDialog ? 0 : m_logOnPromptMode, true,
            tolerateLogonRequired, prompted, force))
        return status;
    // The logon may have taken over another report's open connection of
    // the same database; the table reads through its own, which must then
    // be open too.
    DBDatabaseConnection own(this);
    if (const uint32_t status = table.getConnection(own))
        return status;
    // Equal engine pointers mean the open above already served the table, so there is no second
    // connect.
    if (own.get() == connection.get() || own.isConnected(partialEnough))
        return Status::Ok;
    // A logon that is still required counts as Ok for a caller that tolerates it, but the
    // connection is then not registered as open: registerOpenConnection is reached only after a
    // successful connect.
    if (const HRESULT result = own.get()->connect(partialEnough ? QEConnectPartial : QEConnectNormal); FAILED(result))
        return tolerateLogonRequired && result == QE_E_LOGON_REQUIRED ? Status::Ok : GetErrorInfoText(result);
    return own.registerOpenConnection();
}

uint32_t DBDataInterface::closeConnections(bool keepIdleShared)
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        DBDatabaseConnection connection(this);
        if (const uint32_t status = m_tables.getTable(index)->getConnection(connection))
            return status;
        // The loop does not remove duplicates, so this check lets later tables pass over a
        // connection that is already logged off.
        if (connection.isDisconnected())
            continue;
        // A shared connection another report may still use stays open until
        // it has been idle.
        if (keepIdleShared && !connection.isIdleFor(0))
            continue;
        if (const uint32_t status = connection.logOff(false))
            return status;
    }
    return Status::Ok;
}

// The count is set to 0 before the collecting, so it reads 0 when that fails; the status tells
// this apart from a report without tables.
uint32_t DBDataInterface::getConnectionCount(uint16_t& count) const
{
    count = 0;
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    count = static_cast<uint16_t>(connections.getSize());
    return Status::Ok;
}

uint32_t DBDataInterface::getConnectionAt(int32_t index, DBDatabaseConnection& connection) const
{
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    // Numbers run from 0 to one less than the count of distinct connections, not of tables: three
    // tables on two connections leave 0 and 1.
    if (index < 0 || index >= connections.getSize())
        return ReportError(Status::MatchingConnectionNotFound);
    const DBDatabaseConnection* found = connections.getConnection(index);
    if (!found || !found->hasConnection())
        return ReportError(Status::NotSupported);
    // `found` points into a list local to this method, so the caller gets a copy and not the
    // pointer. On the failure paths above the caller's object is left as it was.
    connection = *found;
    return Status::Ok;
}

uint32_t DBDataInterface::refreshParameterChanges(uint16_t& changed)
{
    changed = 0;
    uint16_t prompted = 0;
    // Both refreshes below ask the engine through the connections and tables, so the connections
    // are opened first; partly open is enough here.
    if (const uint32_t status = openDatabaseConnections(true, prompted, false, false))
        return status;
    uint16_t changedParameters = 0;
    if (const uint32_t status = refreshChangedParameters(true, changedParameters))
        return status;
    uint16_t changedProcedures = 0;
    if (const uint32_t status = refreshChangedProcedures(true, changedProcedures))
        return status;
    // The two results are folded into a plain 0 or 1, which does not tell whether parameters or
    // procedures changed.
    changed = (changedParameters || changedProcedures) ? 1 : 0;
    return Status::Ok;
}

// With `check` false this does nothing and reports no change. Otherwise it asks each distinct
// connection once, however many tables read through it.
uint32_t DBDataInterface::refreshChangedParameters(bool check, uint16_t& changed)
{
    changed = 0;
    if (!check)
        return Status::Ok;
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        ComPtr<IDispatch> changes;
        if (const uint32_t status = GetErrorInfoText(connections.getConnection(index)->get()->getChangedParameters(changes.out())))
            return status;
        // Only whether the engine hands back an object counts; its content is never read. Null
        // means this connection's parameters did not change. The object is released before the
        // fields are built again.
        if (!changes)
            continue;
        changes.reset();
        // The report's parameter fields are made again for the connection.
        if (const uint32_t status = buildConnectionParameterFields(connections.getConnection(index)->get()))
            return status;
        changed = 1;
    }
    return Status::Ok;
}

// Nothing is rebuilt here: the method asks the engine about each stored procedure table and tells
// the caller whether one of them changed.
uint32_t DBDataInterface::refreshChangedProcedures(bool check, uint16_t& changed)
{
    changed = 0;
    if (!check)
        return Status::Ok;
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        const DBDatabaseTable* table = m_tables.getTable(index);
        if (table->getTableKind() != DBStoredProcedureKind)
            continue;
        DBDatabaseTable parent(this);
        // A procedure that has a parent table is passed over. A lookup that fails is treated like
        // finding no parent: its error is cleared, so that it does not linger behind an Ok, and
        // the procedure is still asked.
        if (table->findParentTable(parent, false) != Status::Ok)
            ClearCurrentError();
        else if (parent.hasTable())
            continue;
        LONG state = 0;
        VARIANT_BOOL procedureChanged = VARIANT_FALSE;
        const HRESULT result = table->get()->getProcedureChanges(&state, &procedureChanged);
        if (FAILED(result))
            return GetErrorInfoText(result);
        // State 2 ends the method as an engine error although the call itself succeeded, and it is
        // tested before the changed flag is looked at.
        if (state == 2)
            return ReportError(Status::QueryEngineError);
        if (procedureChanged)
            changed = 1;
    }
    return Status::Ok;
}

// With three tables, 0 to 2 give a table, 3 gives NotSupported, and -1 or 4 gives TableNotFound.
// The result points into m_tables and is null on failure.
uint32_t DBDataInterface::tableAtLogonIndex(int32_t index, DBDatabaseTable*& table) const
{
    table = nullptr;
    if (index < 0 || index > m_tables.getSize())
        return ReportError(Status::TableNotFound, 0, CString());
    if (index == m_tables.getSize())
        return ReportError(Status::NotSupported);
    table = m_tables.getTable(index);
    return Status::Ok;
}

// `user` is left as it was when the index or the table's connection cannot be resolved, so callers
// go by the status.
uint32_t DBDataInterface::getTableSessionUserID(int32_t index, CString& user) const
{
    DBDatabaseTable* table = nullptr;
    if (const uint32_t status = tableAtLogonIndex(index, table))
        return status;
    DBDatabaseConnection connection(const_cast<DBDataInterface*>(this));
    if (const uint32_t status = table->getConnection(connection))
        return status;
    connection.getSessionUserID(user);
    return Status::Ok;
}

uint32_t DBDataInterface::setTableSessionInfo(int32_t index, const CString& user, const CString& password)
{
    DBDatabaseTable* table = nullptr;
    if (const uint32_t status = tableAtLogonIndex(index, table))
        return status;
    DBDatabaseConnection connection(this);
    if (const uint32_t status = table->getConnection(connection))
        return status;
    return connection.setSessionInfo(user, password);
}

uint32_t DBDataInterface::setTableLogOnInfo(int32_t index, const CString& server, const CString& database,
    const CString& user, const CString& password, bool writeEmptyPassword)
{
    DBDatabaseTable* table = nullptr;
    if (const uint32_t status = tableAtLogonIndex(index, table))
        return status;
    DBDatabaseConnection connection(this);
    if (const uint32_t status = table->getConnection(connection))
        return status;
    return connection.setLogonInfo(server, database, user, password, writeEmptyPassword);
}

uint32_t DBDataInterface::testTableConnectivity(int32_t index, bool logOffAfter)
{
    DBDatabaseTable* table = nullptr;
    if (const uint32_t status = tableAtLogonIndex(index, table))
        return status;
    // As in openTableConnection, a table without a command state gives Ok with no connection
    // tried, so Ok alone does not prove that a database answered.
    if (!table->getCommandState())
        return Status::Ok;
    DBDatabaseConnection connection(this);
    if (const uint32_t status = table->getConnection(connection))
        return status;
    return connection.testConnectivity(this, logOffAfter);
}
