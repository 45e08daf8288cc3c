/*
 * Turns a host's description of a table into a table of the report, in two stages joined by a
 * DBHostTableRequest. The two Make functions only fill the request; AddHostTable does the engine
 * work and stops at the first status that is not zero. Its order matters: connection text and
 * driver come first, then the SQLite file key and the log-on, and only then is the connection
 * opened, the table looked up on it and added. A table of a connection object leaves this path
 * before the opening.
 */
#include "database/interface/DBHostTables.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/QEEngineComponent.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/interface/DBDataInterface.h"
#include "database/parameters/DBParamValue.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QEConnectionText.h"
#include "engines/queryengine/QEDriverCatalog.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"

namespace {

constexpr const char16_t* HostDataFileKey = u"Data File";
// The SQLite driver names its file under this key instead.
constexpr const char16_t* HostSqliteFileKey = u"Database";
// Compared with the caller's table type; the three kinds below it are what the request's
// properties carry.
constexpr int32_t HostStoredProcedureType = 2;
constexpr int32_t HostServerTableKind = 1;
constexpr int32_t HostProcedureKind = 5;
constexpr int32_t HostObjectTableKind = 7;

// Every pair ends with its own ";", so callers append pairs one after another without a separator.
// The value passes through ConnectionTextValue first; the name is written as given.
CString hostPair(const char16_t* name, const CString& value)
{
    return CString(name) + u"=" + CString(ConnectionTextValue(value.str())) + u";";
}

// Whether a location is a bare name: no folder, drive or extension.
bool isBareName(const CString& location)
{
    return location.Find(u'/') < 0 && location.Find(u'\\') < 0 && location.Find(u':') < 0 && location.Find(u'.') < 0;
}

// Reads the driver name from the connection, so it must be asked after a requested driver has been
// set.
bool isSqliteConnection(const DBDatabaseConnection& connection)
{
    return QEDriverCatalog::baseName(connection.getDLLName().str()) == u"lmdb_sqlite";
}

// The engine's form of the host's values for the input parameters of
// `table`: one VARIANT per parameter, the start value of the first value
// the host gave under its name (empty for a parameter it gave none).
uint32_t hostParameterVariant(const DBDatabaseTable& table, const DBParamValueInfoList& infos, VARIANT& values)
{
    // An element's position is the parameter's position in this list, while the host's values are
    // matched by name, so the host may give them in another order.
    DBParameterList parameters;
    if (const uint32_t status = table.getParameters(parameters, true))
        return status;
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(parameters.getSize()));
    if (!array)
        return ReportError(Status::MemoryFull);
    // The array goes into the caller's variant before it is filled, so an early return below
    // leaves it with its owner and nothing has to be freed here.
    values.vt = VT_ARRAY | VT_VARIANT;
    values.parray = array;
    for (LONG index = 0; index < static_cast<LONG>(parameters.getSize()); ++index) {
        const DBParamValueInfo* info = infos.findByParameterName(parameters.getParameter(index)->getName());
        const DBParamValueList* given = info ? info->getValues() : nullptr;
        const DBParamValue* first = given ? given->getValue(0) : nullptr;
        // VariantInit makes this VT_EMPTY, the mark of a parameter for which the host gave no
        // value.
        VARIANT none;
        VariantInit(&none);
        const VARIANT& value = first ? first->getGivenValue() : none;
        // SafeArrayPutElement stores a copy, so the host's value and the local empty one stay with
        // their owners.
        if (FAILED(SafeArrayPutElement(array, &index, &value)))
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

} // namespace

void MakeFileTableRequest(const CString& location, const CString& subLocation, DBHostTableRequest& request)
{
    request.connectBuffer = hostPair(HostDataFileKey, location);
    DBTableProperties& properties = request.properties;
    properties.kind = HostServerTableKind;
    // With no sub-location, "Orders" becomes both table name and alias, while "C:\data\sales.mdb"
    // leaves both empty, because a path names a file and not a table in it.
    properties.location = !subLocation.IsEmpty() ? subLocation : isBareName(location) ? location : CString();
    properties.alias = properties.location;
}

void MakeServerTableRequest(const CString& serverType, const CString& serverName, const CString& databaseName,
    const CString& userId, const CString& password, const CString& location, int32_t tableType,
    IUnknown* connectionObject, const CString& connectionInfo, DBHostTableRequest& request)
{
    CString buffer;
    // This text already consists of pairs, so it is taken as it stands, not through hostPair, and
    // needs its ";" added before the next pair.
    if (!connectionInfo.IsEmpty())
        buffer = connectionInfo + u";";
    if (!serverType.IsEmpty())
        buffer += hostPair(u"PreQEServerType", serverType);
    if (!serverName.IsEmpty())
        buffer += hostPair(u"PreQEServerName", serverName);
    if (!databaseName.IsEmpty())
        buffer += hostPair(u"PreQEDatabaseName", databaseName);
    if (!userId.IsEmpty())
        buffer += hostPair(u"UserId", userId);
    // The log-on values are also stored one by one, because AddHostTable passes them to
    // setLogonInfo. The password goes there alone and is not added to the buffer.
    request.connectBuffer = buffer;
    request.serverName = serverName;
    request.databaseName = databaseName;
    request.userId = userId;
    request.password = password;
    DBTableProperties& properties = request.properties;
    // The connection object decides first: table type 2 gives kind 5 without an object, but kind 7
    // with one.
    properties.kind = connectionObject ? HostObjectTableKind
        : tableType == HostStoredProcedureType ? HostProcedureKind
                                               : HostServerTableKind;
    properties.location = location;
    properties.alias = location;
    if (connectionObject)
        properties.dataObject = ComPtr<IUnknown>(connectionObject);
}

// `data` and `request` are only borrowed, and the request's parameter values must outlive the
// call. The first failing step's status is returned, and the table joins the report only in the
// last step, or through addTableFromProperties for a connection object.
uint32_t AddHostTable(DBDataInterface& data, const DBHostTableRequest& request)
{
    const DBTableProperties& properties = request.properties;
    if (!properties.isComplete())
        return ReportError(Status::NotSupported);
    // The session the report already has is preferred; the engine component is fetched only when
    // there is none.
    ComPtr<IQEEngine> engine;
    data.getEngineSession(engine);
    if (!engine)
        if (const uint32_t status = GetEngineComponent(engine))
            return status;
    ComPtr<IQEConnection> made;
    if (const uint32_t status = GetErrorInfoText(engine->newConnection(made.out())))
        return status;
    DBDatabaseConnection connection(&data, made.get());
    if (!request.connectBuffer.IsEmpty())
        if (const uint32_t status = connection.putStringValue(request.connectBuffer))
            return status;
    if (!request.dllName.IsEmpty())
        if (const uint32_t status = GetErrorInfoText(made->setDriverName(request.dllName)))
            return status;
    CString dataFile;
    // A file table's text carries its path as "Data File", which is copied to "Database" for this
    // driver. Both the text and the driver name must be set by now, and the connection not yet
    // opened.
    if (isSqliteConnection(connection) && connection.getStringProperty(HostDataFileKey, dataFile) && !dataFile.IsEmpty())
        if (const uint32_t status = connection.setStringProperty(HostSqliteFileKey, dataFile, 0))
            return status;
    // One value is enough to set the log-on; when all four are empty the connection keeps what its
    // text gave.
    if (!request.serverName.IsEmpty() || !request.databaseName.IsEmpty() || !request.userId.IsEmpty()
        || !request.password.IsEmpty())
        if (const uint32_t status = connection.setLogonInfo(request.serverName, request.databaseName, request.userId,
                request.password, false))
            return status;
    // The table comes from the data object in the properties, so there is no connection to open
    // and no name to look up.
    if (properties.kind == HostObjectTableKind)
        return data.addTableFromProperties(connection, properties);
    if (const uint32_t status = connection.openNoPromptFlag(true, &data, request.prompting ? 1 : 0, true, true))
        return status;
    DBDatabaseTable table(&data);
    if (const uint32_t status = connection.getTable(properties.location, table))
        return status;
    // The Make functions copy the alias from the location, which need not be a valid alias, so it
    // is converted first.
    if (!properties.alias.IsEmpty())
        if (const uint32_t status = table.setAlias(DBDatabaseTable::makeValidAlias(properties.alias)))
            return status;
    DBDataInterface::ReportTableOptions options;
    options.askAboutDuplicate = request.prompting;
    // Declared outside the block below because the options keep only a pointer to it, which must
    // stay valid until addReportTable returns.
    ScopedVariant values;
    if (request.parameterValues && request.parameterValues->getSize() > 0) {
        if (const uint32_t status = hostParameterVariant(table, *request.parameterValues, values.get()))
            return status;
        options.givenParameterValues = values.ptr();
    }
    // Required by the call; the position is not passed on to the caller.
    int32_t addedAt = -1;
    return data.addReportTable(table.get(), options, nullptr, addedAt);
}
