// What the report definition's table-location operations read and change
// of a report table's connection: the facts of where it lives, the file a
// connection not yet open names, and the table moved to a connection made
// with a connect buffer.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Variant.h"

namespace {

// The driver name that makes fileProperty choose "Database". The comparison ignores case, so
// "LMDB_SQLITE.DLL" counts as the same driver.
const char16_t* const SqliteDriver = u"lmdb_sqlite.dll";

// The logon property that names a connection's database file: the SQLite
// driver's own, else the common one.
CString fileProperty(const DBDatabaseConnection& connection)
{
    return connection.getDLLName().CompareNoCase(SqliteDriver) == 0 ? CString(u"Database") : CString(u"Data File");
}

} // namespace

// Fails only on an index outside the table list. A table whose connection cannot be had still
// gives Ok with hasConnection false, so a caller must test that flag before it reads the driver,
// server or file facts.
uint32_t DBDataInterface::getTableLocationFacts(int32_t index, TableLocationFacts& facts) const
{
    // Reset before the index check, so a rejected call leaves no facts of an earlier table behind.
    facts = TableLocationFacts();
    if (index < 0 || index >= m_tables.getSize())
        return Status::NotSupported;
    const DBDatabaseTable& table = *m_tables.getTable(index);
    facts.alias = table.getAlias();
    facts.name = table.getName();
    facts.storedSubLocation = table.getTableText();
    // Only storedSubLocation falls back to the qualified name; driverLocation keeps the table text
    // as it is, so an empty driverLocation tells that the table has no text of its own.
    if (facts.storedSubLocation.IsEmpty())
        facts.storedSubLocation = table.getQualifiedName();
    facts.driverLocation = table.getTableText();
    DBDatabaseConnection connection(const_cast<DBDataInterface*>(this));
    if (table.getConnection(connection) != Status::Ok) {
        // A missing connection is an answer here and not a failure, so the error it recorded must
        // not stay behind for a later caller to find.
        ClearCurrentError();
        return Status::Ok;
    }
    facts.hasConnection = true;
    facts.driverName = connection.getDLLName();
    (void)connection.getStringProperty(u"Data File", facts.dataFile);
    (void)connection.getStringProperty(u"Database Name", facts.databaseName);
    facts.serverText = connection.getServerText();
    facts.fileProperty = fileProperty(connection);
    (void)connection.getStringProperty(facts.fileProperty, facts.databaseFile);
    facts.connected = connection.isConnected(true);
    BSTR text = nullptr;
    // The flag and the text are separate facts: a call that succeeds with a null string gives
    // hasConnectBuffer true and an empty connectBuffer.
    facts.hasConnectBuffer = SUCCEEDED(connection.get()->getConnectionText(&text));
    if (facts.hasConnectBuffer && text)
        facts.connectBuffer = CString(text);
    // The string belongs to this method once the call returns it. SysFreeString ignores null, so
    // one call serves every outcome.
    SysFreeString(text);
    return Status::Ok;
}

uint32_t DBDataInterface::setTableDriverLocation(int32_t index, const CString& location)
{
    if (index < 0 || index >= m_tables.getSize())
        return ReportError(Status::NotSupported);
    return GetErrorInfoText(m_tables.getTable(index)->get()->setTableText(location.GetString()));
}

// Works on the connection the table has now and makes no new one. The buffer goes in first and the
// file property last, so `location` wins over a file the buffer names.
uint32_t DBDataInterface::updateTableConnection(int32_t index, const CString& connectBuffer, const CString& location)
{
    if (index < 0 || index >= m_tables.getSize())
        return ReportError(Status::NotSupported);
    DBDatabaseConnection connection(this);
    if (const uint32_t status = m_tables.getTable(index)->getConnection(connection))
        return status;
    if (!connectBuffer.IsEmpty()) {
        if (const uint32_t status = connection.putStringValue(connectBuffer))
            return status;
    }
    return connection.setStringProperty(fileProperty(connection), location, 0);
}

// Chooses between two routes. A buffer with no sub-location, or with the table's present name,
// goes to setTableLocation; otherwise a new connection is made from the old one and the table is
// moved to it. For a table "Orders", a buffer with "Orders" takes the first route, while
// "Customers", with or without a buffer, takes the second.
uint32_t DBDataInterface::repointTable(const CString& alias, const CString& subLocation, const CString& connectBuffer)
{
    DBDatabaseTable* table = findTableByAlias(alias);
    if (!table)
        return ReportError(Status::TableNotFound, 0, alias);
    if (!connectBuffer.IsEmpty() && (subLocation.IsEmpty() || subLocation == table->getName()))
        return setTableLocation(alias, subLocation, connectBuffer, CString());
    // Another table of the same database, or of one the buffer names: a
    // connection like the table's own, changed by the buffer.
    DBDatabaseConnection old(this);
    if (const uint32_t status = table->getConnection(old))
        return status;
    if (!m_engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQEConnection> made;
    if (const uint32_t status = GetErrorInfoText(m_engine->newConnection(made.out())))
        return status;
    DBDatabaseConnection moved(this, made.get());
    if (const uint32_t status = GetErrorInfoText(made->setDriverName(old.getDLLName().GetString())))
        return status;
    int32_t count = 0;
    if (const uint32_t status = old.getVisiblePropertyCount(count))
        return status;
    // Each visible property is copied with its attributes, and one without a value is left unset
    // on the new connection. The variant is cleared before the status is tested, so a failed copy
    // does not leak its value.
    for (int32_t at = 0; at < count; ++at) {
        CString name;
        VARIANT value;
        VariantInit(&value);
        int32_t attributes = 0;
        uint32_t status = old.getPropertyAt(at, name, value, attributes);
        if (status == Status::Ok && value.vt != VT_EMPTY)
            status = moved.setProperty(name, value, attributes);
        VariantClear(&value);
        if (status)
            return status;
    }
    // Applied after the copied properties, so what the buffer names replaces the old connection's
    // setting.
    if (!connectBuffer.IsEmpty()) {
        if (const uint32_t status = moved.putStringValue(connectBuffer))
            return status;
    }
    // The table is touched only here; a failure in any step above leaves it on its old connection.
    return moveTableToConnection(alias, subLocation, moved);
}
