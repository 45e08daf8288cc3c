// Tables that hosts add without the designer: a description of the table
// (kind, location, alias, command or data object) on a connection becomes
// an engine table, which joins the report through addReportTable.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// The way every table from properties joins the report: a copy, with the
// duplicate question, appended, its connection opened first.
constexpr DBDataInterface::ReportTableOptions JoiningOptions{};

constexpr const char16_t* SqlServerType = u"Microsoft SQL Server";

// Compares only the first six characters, ignoring case, so Q2SSQL.DLL matches while a shorter
// name cannot.
bool isOlderSqlServerDriver(const CString& dllName)
{
    const CString prefix = dllName.Left(6);
    return prefix.CompareNoCase(u"q2ssql") == 0 || prefix.CompareNoCase(u"qdssql") == 0;
}

} // namespace

// Chooses one of four ways into the report: a command with text, a command kind without text that
// brings a data object, all tables of the connection, or one table by its location. All of them
// end in addReportTable with the same options.
uint32_t DBDataInterface::addTableFromProperties(DBDatabaseConnection& connection, const DBTableProperties& properties)
{
    if (!properties.isComplete())
        return ReportError(Status::NotSupported);
    const bool isCommand = properties.kind == DBCommandTableKind;
    // Only a data object table, a command kind with empty text, goes on without the connection
    // being opened.
    if (!isCommand || !properties.commandText.IsEmpty())
        if (const uint32_t status = connection.openNoPromptFlag(true, this, 1, true, true))
            return status;
    ComPtr<IQETable> made;
    if (isCommand)
        return properties.commandText.IsEmpty() ? addDataObjectTable(connection, properties, made)
                                                : addCommandTable(connection, properties, made);
    int32_t addedAt = -1;
    // No location, where the properties allow that, means every table the connection lists. They
    // join one at a time, so a failure at the third leaves the first two in the report.
    if (properties.location.IsEmpty() && properties.locationOptional) {
        ComPtr<IQECollection> tables;
        LONG count = 0;
        // A connection without an engine object becomes E_POINTER and so takes the same error path
        // as a failed call.
        HRESULT result = connection.get() ? connection.get()->getTables(tables.out()) : E_POINTER;
        if (SUCCEEDED(result))
            result = tables->getCount(&count);
        if (FAILED(result))
            return GetErrorInfoText(result);
        for (LONG index = 0; index < count; ++index) {
            ComPtr<IDispatch> item;
            if (const HRESULT lookup = tables->getItem(IndexKey(index), item.out()); FAILED(lookup))
                return GetErrorInfoText(lookup);
            auto table = ComPtr<IQETable>::query(item.get(), IID_IQETable);
            if (!table)
                return ReportError(Status::NotSupported);
            if (const uint32_t status = addReportTable(table.get(), JoiningOptions, nullptr, addedAt))
                return status;
        }
        return Status::Ok;
    }
    DBDatabaseTable table(this);
    if (const uint32_t status = connection.getTable(properties.location, table))
        return status;
    // The alias is set on the found table before it is added, so it joins the report under the
    // wanted name; an empty one leaves the alias it came with.
    if (!properties.alias.IsEmpty())
        if (const uint32_t status = table.setAlias(properties.alias))
            return status;
    return addReportTable(table.get(), JoiningOptions, nullptr, addedAt);
}

// Builds a new engine connection from a driver name and connection text, then lets
// addTableFromProperties do the adding. Incomplete properties are refused before the engine is
// asked for anything.
uint32_t DBDataInterface::addTableFromDriver(const CString& dllName, const CString& connectionText,
    const DBTableProperties& properties)
{
    if (!properties.isComplete())
        return ReportError(Status::NotSupported);
    ComPtr<IQEEngine> engine;
    if (const uint32_t status = GetEngineComponent(engine))
        return status;
    ComPtr<IQEConnection> engineConnection;
    if (const uint32_t status = GetErrorInfoText(engine->newConnection(engineConnection.out())))
        return status;
    DBDatabaseConnection connection(this, engineConnection.get());
    if (!connectionText.IsEmpty())
        if (const uint32_t status = connection.putStringValue(connectionText))
            return status;
    connection.convertDriver(dllName);
    // For these two driver prefixes the server type is set explicitly, after the driver conversion
    // and before the connection is used to add the table.
    if (isOlderSqlServerDriver(dllName))
        if (const uint32_t status = connection.setServerType(SqlServerType))
            return status;
    return addTableFromProperties(connection, properties);
}

// Repeats the check for a data object because addTableFromProperties picks this way by the empty
// command text alone. The engine table is handed back through the last parameter even if joining
// the report then fails.
uint32_t DBDataInterface::addDataObjectTable(DBDatabaseConnection& connection, const DBTableProperties& source,
    ComPtr<IQETable>& table)
{
    if (!source.dataObject)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = connection.addDataObjectTable(source, &table))
        return status;
    int32_t addedAt = -1;
    return addReportTable(table.get(), JoiningOptions, nullptr, addedAt);
}

// The connection makes the engine table first and the report takes it second; a failure in the
// second step is returned with the made table still in the caller's pointer.
uint32_t DBDataInterface::addCommandTable(DBDatabaseConnection& connection, const DBTableProperties& command,
    ComPtr<IQETable>& table)
{
    if (command.commandText.IsEmpty())
        return ReportError(Status::NotSupported);
    if (const uint32_t status = connection.addCommand(command, table))
        return status;
    int32_t addedAt = -1;
    return addReportTable(table.get(), JoiningOptions, nullptr, addedAt);
}

