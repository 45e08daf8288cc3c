// Query files, dictionaries, command tables and repository connections: the
// tables whose query is their own rather than a table of the database.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionPropertyNames.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/fields/DBDatabaseField.h"
#include "database/lists/DBConversions.h"
#include "database/queryfiles/QueryFileConversion.h"
#include "database/queryfiles/QueryFileDialogs.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "database/queryfiles/QueryFilePropertyNames.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <filesystem>

namespace {

bool usesDriver(const DBDatabaseConnection& connection, const char16_t* driver)
{
    return connection.getDLLName().CompareNoCase(driver) == 0;
}

// Positions in the engine's collections are passed as a VT_I4 variant, counted from 0. Such a key
// owns no memory, so callers need not clear it.
VARIANT positionKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

// The overload with an error code returns false instead of throwing, so a directory or a path that
// cannot be examined counts as no file.
bool fileExists(const CString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(ToUtf8(path.view())), error);
}

// The logon property `name` as a flag; false when it is missing or no flag.
bool flagProperty(const DBDatabaseConnection& connection, const char16_t* name)
{
    VARIANT value;
    VariantInit(&value);
    VARIANT flag;
    VariantInit(&flag);
    // The value is converted rather than compared, so a flag stored as a number or as text is
    // understood too. Any failure on the way gives false.
    const bool set = connection.getPropertyValue(name, value) == Status::Ok
        && SUCCEEDED(VariantChangeType(&flag, &value, 0, VT_BOOL)) && flag.boolVal != VARIANT_FALSE;
    VariantClear(&value);
    VariantClear(&flag);
    // A missing property is an ordinary answer here, so its error is dropped. This clears whatever
    // error is current, so call this helper only when no earlier error still has to be reported.
    ClearCurrentError();
    return set;
}

// Reads one text property of an engine table, chosen by the member pointer. A failed read and a
// null text both come back empty, so use it only where the two need not be told apart.
CString engineText(HRESULT (IQETable::*read)(BSTR*), IQETable* table)
{
    BSTR text = nullptr;
    if (FAILED((table->*read)(&text)))
        return CString();
    CString result(text ? text : u"");
    SysFreeString(text);
    return result;
}

// Copies every visible logon property of `from` but the `skipped` ones
// (ignoring case) to `to`, with its value and attributes.
uint32_t copyVisibleProperties(const DBDatabaseConnection& from, DBDatabaseConnection& to,
    std::initializer_list<const char16_t*> skipped)
{
    int32_t count = 0;
    if (const uint32_t status = from.getVisiblePropertyCount(count))
        return status;
    for (int32_t index = 0; index < count; ++index) {
        CString name;
        VARIANT value;
        VariantInit(&value);
        int32_t attributes = 0;
        uint32_t status = from.getPropertyAt(index, name, value, attributes);
        // A skipped property is still read, but not set on `to`; its status stays Ok, so the loop
        // goes on with the next one.
        bool copied = status == Status::Ok;
        for (const char16_t* left : skipped)
            copied = copied && name.CompareNoCase(left) != 0;
        if (copied)
            status = to.setProperty(name, value, attributes);
        // The value is cleared before the status is looked at, so it is freed on the failing path
        // as well.
        VariantClear(&value);
        if (status)
            return status;
    }
    return Status::Ok;
}

// The table of `connection` named `name`, else its first table (a query
// file's table takes the name of the file's query, which may have changed).
uint32_t connectionTable(const DBDatabaseConnection& connection, const CString& name, ComPtr<IQETable>& table)
{
    ComPtr<IQECollection> tables;
    LONG count = 0;
    HRESULT result = connection.get()->getTables(tables.out());
    if (SUCCEEDED(result))
        result = tables->getCount(&count);
    ComPtr<IQETable> first;
    // Stops at the first table whose name is exactly `name`. Until then the first table seen is
    // kept as the fallback, and items that are not tables are passed over.
    for (LONG index = 0; SUCCEEDED(result) && index < count && !table; ++index) {
        const VARIANT key = positionKey(index);
        ComPtr<IDispatch> item;
        result = tables->getItem(key, item.out());
        auto found = ComPtr<IQETable>::query(item.get(), IID_IQETable);
        if (!found)
            continue;
        if (!first)
            first = found;
        if (engineText(&IQETable::getName, found.get()) == name)
            table = found;
    }
    // A failed walk is reported even if a fallback table was already seen, since the wanted table
    // might have come later.
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    if (!table)
        table = first;
    // This fails only when the connection offered no table at all; a mere difference in name has
    // been settled by the fallback.
    return table ? Status::Ok : ReportError(Status::TableNotFound, 0, name);
}

// Puts a fresh engine connection into `connection` and keeps its owner. A null `driver` leaves the
// driver name unset, for callers that copy properties or choose the driver afterwards.
uint32_t newEngineConnection(IQEEngine* engine, const char16_t* driver, DBDatabaseConnection& connection)
{
    if (!engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQEConnection> made;
    HRESULT result = engine->newConnection(made.out());
    if (SUCCEEDED(result) && driver)
        result = made->setDriverName(driver);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    connection.assign(made.get(), connection.getOwner());
    return Status::Ok;
}

} // namespace

// A file that does not exist is not an error here: the call returns Ok, adds nothing and leaves
// `made` untouched. addDictionary, in contrast, reports FileNotFound.
uint32_t DBDataInterface::addQueryFile(const CString& path, bool useSavedProperties, DBDatabaseConnection* made)
{
    CString resolved;
    if (const uint32_t status = QueryFileLocations::resolveReportFilePath(m_reportPath, path, resolved))
        return status;
    if (!fileExists(resolved))
        return Status::Ok;
    CString text;
    if (const uint32_t status = ReadQueryFileAsText(resolved, text))
        return status;
    // The path goes on as it was given, not resolved, so the connection remembers the report's own
    // form of it and it can be resolved again against the report's location.
    return addQueryText(path, text, useSavedProperties, made);
}

uint32_t DBDataInterface::addQueryText(const CString& path, const CString& text, bool useSavedProperties,
    DBDatabaseConnection* made)
{
    DBDatabaseConnection connection(this);
    if (const uint32_t status = newEngineConnection(m_engine.get(), DBDriverNames::QueryFile, connection))
        return status;
    // The query has to be on the connection before its tables are asked for, because the tables
    // come from that query.
    if (const uint32_t status = setQueryProperties(path, useSavedProperties, &text, connection))
        return status;
    if (const uint32_t status = addConnectionTables(connection))
        return status;
    // Filled in only after everything has succeeded. addConnectionTables may have exchanged
    // `connection` for a matching one, so `made` receives the connection the tables were really
    // taken from.
    if (made)
        *made = connection;
    return Status::Ok;
}

uint32_t DBDataInterface::addDictionary(const CString& path)
{
    CString resolved;
    if (const uint32_t status = QueryFileLocations::resolveReportFilePath(m_reportPath, path, resolved))
        return status;
    if (!fileExists(resolved))
        return ReportError(Status::FileNotFound, 0, resolved);
    DBDatabaseConnection connection(this);
    if (const uint32_t status = newEngineConnection(m_engine.get(), QueryFileDriverNames::Dictionary, connection))
        return status;
    // The resolved path serves only to check that the file exists; the connection stores the path
    // as given.
    if (const uint32_t status = connection.setStringProperty(QueryFilePropertyNames::DataFile, path, 0))
        return status;
    return addConnectionTables(connection);
}

// Also used to change a connection partly: an empty `path` leaves the stored query file as it is,
// and a null `queryText` leaves the query as it is. The saved-properties flag is written on every
// call.
uint32_t DBDataInterface::setQueryProperties(const CString& path, bool useSavedProperties, const CString* queryText,
    DBDatabaseConnection& connection)
{
    if (!path.IsEmpty())
        if (const uint32_t status = connection.setStringProperty(QueryFilePropertyNames::QueryFile, path, 0))
            return status;
    VARIANT flag;
    VariantInit(&flag);
    flag.vt = VT_BOOL;
    flag.boolVal = useSavedProperties ? VARIANT_TRUE : VARIANT_FALSE;
    if (const uint32_t status = connection.setProperty(DBConnectionPropertyNames::UseSavedProperties, flag,
            QueryFilePropertyNames::UseSavedPropertiesAttributes))
        return status;
    if (!queryText)
        return Status::Ok;
    VARIANT bytes;
    VariantInit(&bytes);
    bytes.vt = VT_ARRAY | VT_UI1;
    if (const uint32_t status = TextToByteArray(*queryText, bytes.parray))
        return status;
    const HRESULT result = connection.hasConnection() ? connection.get()->setQueryObject(bytes) : E_POINTER;
    // The variant owns the byte array, so clearing it frees the array whether or not the engine
    // accepted the query. `result` was kept beforehand for the checks below.
    VariantClear(&bytes);
    // A query the engine rejects as an invalid argument is reported as not supported, together
    // with the file's path; other failures keep the engine's own error information.
    if (result == E_INVALIDARG)
        return ReportComError(Status::NotSupported, 0, path);
    return GetErrorInfoText(result);
}

// Opens the connection if need be, adds each of its tables to the report and links them in a
// chain. `connection` is changed for the caller too when a matching one takes its place.
uint32_t DBDataInterface::addConnectionTables(DBDatabaseConnection& connection)
{
    if (!connection.hasConnection())
        return ReportError(Status::NotSupported);
    (void)connection.setReportLocation(this);
    DBDatabaseConnection match(this);
    // A matching connection is used in place of the new one, so the report does not gain a second
    // connection to the same source. Finding none is normal, which is why the error is cleared
    // afterwards.
    if (connection.findMatchingConnection(match, DBDatabaseOptions::getMatchLogOnInfo()) == Status::Ok)
        connection = match;
    ClearCurrentError();
    if (!connection.isConnected(false)) {
        uint16_t prompted = 0;
        if (const uint32_t status = connection.open(false, this, m_logOnPromptMode, true, false, prompted, false))
            return status;
    }
    ComPtr<IQECollection> tables;
    LONG count = 0;
    HRESULT result = connection.get()->getTables(tables.out());
    if (SUCCEEDED(result))
        result = tables->getCount(&count);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    // A table already on this connection is the one the first new table is
    // linked to.
    DBDatabaseTable* previous = nullptr;
    for (int32_t index = 0; index < m_tables.getSize() && !previous; ++index) {
        DBDatabaseConnection held(this);
        if (m_tables.getTable(index)->getConnection(held) == Status::Ok && held.isSameConnection(connection, 0))
            previous = m_tables.getTable(index);
        ClearCurrentError();
    }
    // With X already on this connection and new tables A and B, the links run from X to A and from
    // A to B. Without X, A stays unlinked and only A to B is made.
    for (LONG index = 0; index < count; ++index) {
        const VARIANT key = positionKey(index);
        ComPtr<IDispatch> item;
        if (const uint32_t status = GetErrorInfoText(tables->getItem(key, item.out())))
            return status;
        auto engineTable = ComPtr<IQETable>::query(item.get(), IID_IQETable);
        if (!engineTable)
            return ReportError(Status::OleError);
        DBDatabaseTable adding(this, engineTable.get());
        const CString alias = adding.getAlias();
        // The alias is made unique on the engine's table before addTable takes that same table
        // into the report, where the alias may already be in use.
        if (findTableByAlias(alias))
            if (const uint32_t status = adding.setAlias(makeUniqueTableAlias(alias)))
                return status;
        if (const uint32_t status = addTable(engineTable.get()))
            return status;
        // Relies on addTable putting the new table at the end of the list.
        DBDatabaseTable* added = m_tables.getTable(m_tables.getSize() - 1);
        if (previous) {
            DBDatabaseField from(this);
            DBDatabaseField to(this);
            // Each link joins the first field of one table to the first field of the next, as an
            // equal inner link.
            if (const uint32_t status = previous->getFieldAt(0, from))
                return status;
            if (const uint32_t status = added->getFieldAt(0, to))
                return status;
            if (const uint32_t status = addLinkBetweenFields(from, to, QELinkEqual, QELinkInner))
                return status;
        }
        previous = added;
    }
    return recordNotUndoableChange();
}

// Builds a separate connection for the new location, opens it and only then exchanges the table,
// so a failure before the last step leaves the table on its old connection. The second argument is
// not used.
uint32_t DBDataInterface::setTableLocation(const CString& alias, const CString&, const CString& connectBuffer,
    const CString& driverName)
{
    DBDatabaseTable* table = findTableByAlias(alias);
    if (!table)
        return ReportError(Status::TableNotFound, 0, alias);
    if (connectBuffer.IsEmpty())
        return ReportError(Status::NotSupported);
    DBDatabaseConnection old(this);
    if (const uint32_t status = table->getConnection(old))
        return status;
    DBDatabaseConnection moved(this);
    if (const uint32_t status = newEngineConnection(m_engine.get(), nullptr, moved))
        return status;
    if (const uint32_t status = copyVisibleProperties(old, moved, {}))
        return status;
    // The order matters: the old properties are copied first, so the values in the connect buffer
    // overwrite them and everything the buffer does not mention is carried over.
    if (const uint32_t status = moved.putStringValue(connectBuffer))
        return status;
    // Without a driver name the table stays with the driver of its old connection.
    const CString driver = driverName.IsEmpty() ? old.getDLLName() : driverName;
    if (const uint32_t status = GetErrorInfoText(moved.get()->setDriverName(driver)))
        return status;
    if (usesDriver(moved, DBDriverNames::QueryFile)) {
        CString file;
        // The data file property comes first and the query file property is the fallback. If both
        // are empty no file is read, and the connection is opened with the properties copied
        // above.
        if (!moved.getStringProperty(QueryFilePropertyNames::DataFile, file) || file.IsEmpty())
            (void)moved.getStringProperty(QueryFilePropertyNames::QueryFile, file);
        if (!file.IsEmpty()) {
            CString resolved;
            if (const uint32_t status = QueryFileLocations::resolveReportFilePath(m_reportPath, file, resolved))
                return status;
            if (!fileExists(resolved))
                return ReportError(Status::FileNotFound, 0, resolved);
            CString text;
            if (const uint32_t status = ReadQueryFileAsText(resolved, text))
                return status;
            // The new text is set before the connection is opened below, so the tables looked up
            // afterwards belong to the query of the new file. Passing false turns the
            // saved-properties flag off.
            if (const uint32_t status = setQueryProperties(file, false, &text, moved))
                return status;
        }
    }
    (void)moved.setReportLocation(this);
    if (const uint32_t status = moved.openNoPromptFlag(false, this, m_logOnPromptMode, true, false))
        return status;
    ComPtr<IQETable> replacement;
    // The table in the new place may have another name; then the first table of the connection is
    // taken.
    if (const uint32_t status = connectionTable(moved, table->getName(), replacement))
        return status;
    return replaceByConnectedTable(*table, replacement.get());
}

// Gives a query connection a hidden property that holds a plain connection to the database its
// query runs on. It must be able to open the query connection when that is not connected yet.
uint32_t DBDataInterface::attachRootConnection(DBDatabaseConnection& connection)
{
    CString named;
    // Other drivers, and queries that come from a file or a repository, need no root connection,
    // so they return Ok unchanged. Only a query held in the report itself goes on.
    if (!usesDriver(connection, DBDriverNames::QueryFile)
        || (connection.getStringProperty(QueryFilePropertyNames::QueryFile, named) && !named.IsEmpty())
        || (connection.getStringProperty(DBConnectionPropertyNames::RepositoryUri, named) && !named.IsEmpty()))
        return Status::Ok;
    // Once open, the query connection's logon properties describe the
    // database its query runs on.
    if (!connection.isConnected(true))
        if (const uint32_t status = connection.openNoPromptFlag(true, this, 0, true, false))
            return status;
    DBDatabaseConnection root(this);
    if (const uint32_t status = newEngineConnection(m_engine.get(), nullptr, root))
        return status;
    // The four skipped properties describe the query and where it comes from, not the database, so
    // they have no place on the root connection.
    if (const uint32_t status = copyVisibleProperties(connection, root,
            {QueryFilePropertyNames::QueryFile, QueryFilePropertyNames::DataFile,
                DBConnectionPropertyNames::UseSavedProperties, DBConnectionPropertyNames::RepositoryUri}))
        return status;
    VARIANT held;
    VariantInit(&held);
    // `held` borrows the pointer of `root` without adding a reference, so it must not be cleared
    // here: that would release a reference it does not own. `root` releases its own when the
    // method ends.
    held.vt = VT_DISPATCH;
    held.pdispVal = root.get();
    // The property takes its own reference.
    return connection.setProperty(QueryFilePropertyNames::RootConnection, held, QueryFilePropertyNames::HiddenAttributes);
}

// Succeeds only if no table's connection names a repository. The first one that does ends the call
// with RepositoryUnavailable; `changed` is 0 in either case.
uint32_t DBDataInterface::refreshFromRepository(uint16_t& changed)
{
    changed = 0;
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        DBDatabaseConnection connection(this);
        if (const uint32_t status = m_tables.getTable(index)->getConnection(connection))
            return status;
        CString uri;
        if (connection.getStringProperty(DBConnectionPropertyNames::RepositoryUri, uri) && !uri.IsEmpty())
            return ReportError(Status::RepositoryUnavailable);
    }
    return Status::Ok;
}

// Goes through the connections by driver. Dictionaries are only reopened, query-file connections
// get their query read again unless they use their saved properties, and all others are passed
// over. The first error stops the walk, with earlier connections already refreshed.
uint32_t DBDataInterface::refreshQueryConnections()
{
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        DBDatabaseConnection& connection = *connections.getConnection(index);
        if (usesDriver(connection, QueryFileDriverNames::Dictionary)) {
            if (connection.isDisconnected())
                if (const uint32_t status = connection.openNoPromptFlag(true, this, 0, true, false))
                    return status;
            continue;
        }
        if (!usesDriver(connection, DBDriverNames::QueryFile))
            continue;
        // This is only the starting value: a connection without a query file is switched to its
        // saved query further down, whatever its flag says.
        bool useSaved = flagProperty(connection, DBConnectionPropertyNames::UseSavedProperties);
        CString path;
        CString file;
        if (connection.getStringProperty(QueryFilePropertyNames::QueryFile, path) && !path.IsEmpty()) {
            CString resolved;
            if (const uint32_t status = QueryFileLocations::resolveReportFilePath(m_reportPath, path, resolved))
                return status;
            if (fileExists(resolved)) {
                // `file` is the resolved path to read from, while `path` stays in the form the
                // connection stores. The two are kept apart for that reason.
                file = resolved;
            } else {
                CString chosen;
                GetQueryFileDialogs().chooseQueryFile(resolved, chosen, useSaved);
                if (!chosen.IsEmpty()) {
                    if (const uint32_t status = QueryFileLocations::resolveReportFilePath(m_reportPath, chosen, file))
                        return status;
                    const int extension = CString(QueryFileDriverNames::QueryFileExtension).GetLength();
                    // The connection's stored path changes only when the chosen file has the query
                    // file extension and exists; otherwise the old path is kept.
                    if (file.Right(extension).CompareNoCase(QueryFileDriverNames::QueryFileExtension) == 0
                        && fileExists(file))
                        path = chosen;
                }
            }
        } else {
            // With no file name on the connection there is nothing to read again, so the query it
            // holds is kept.
            useSaved = true;
        }
        CString text;
        if (!useSaved) {
            // Reached when the named file is missing and no other was chosen, although the query
            // should be read afresh.
            if (file.IsEmpty())
                return ReportError(Status::FileNotFound, 0, path);
            if (const uint32_t status = ReadQueryFileAsText(file, text))
                return status;
        }
        // With saved properties a null text is passed, so the query stays untouched and only the
        // path and the flag are written.
        if (const uint32_t status = setQueryProperties(path, useSaved, useSaved ? nullptr : &text, connection))
            return status;
        // The command tables can differ from the connection's query only when that query was read
        // again, so nothing needs taking over otherwise.
        if (!useSaved)
            if (const uint32_t status = takeQueryCommands(connection))
                return status;
    }
    return Status::Ok;
}

// Opens the connection with its new query and carries the command text over to the report's
// command tables on that connection. The tables themselves stay in place; only their text changes.
uint32_t DBDataInterface::takeQueryCommands(DBDatabaseConnection& connection)
{
    (void)connection.setReportLocation(this);
    if (const uint32_t status = connection.openNoPromptFlag(false, this, 0, true, false))
        return status;
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        DBDatabaseTable& table = *m_tables.getTable(index);
        DBDatabaseConnection held(this);
        // The tests run in this order because `held` can be compared only after getConnection has
        // filled it. A table without a connection is passed over like one on another connection,
        // and its error is cleared.
        if (table.getConnection(held) || !held.isSame(connection) || table.getTableKind() != DBCommandTableKind) {
            ClearCurrentError();
            continue;
        }
        ComPtr<IQETable> current;
        if (const uint32_t status = connectionTable(connection, table.getName(), current))
            return status;
        const CString command = engineText(&IQETable::getCommandText, current.get());
        // The text is set only when it differs, so tables whose command is unchanged are not
        // touched.
        if (command != engineText(&IQETable::getCommandText, table.get()))
            if (const uint32_t status = GetErrorInfoText(table.get()->setCommandText(command)))
                return status;
    }
    return Status::Ok;
}

// Returns the command text of a command table, or of a stored-procedure table whose driver name
// begins with the query prefix. `text` is emptied first, so it never keeps an older text when the
// call fails.
uint32_t DBDataInterface::getProcedureDefinition(const DBDatabaseTable* table, CString& text) const
{
    text.Empty();
    if (!table || !table->hasTable())
        return ReportError(Status::NotSupported);
    const int32_t kind = table->getTableKind();
    const CString driver = table->getConnectionDLLName();
    const CString prefix(DBDriverNames::QueryPrefix);
    // The prefix is compared without regard to case and only at the start of the name, so one test
    // covers every driver whose name begins with it.
    const bool queryTable = kind == DBStoredProcedureKind && driver.Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
    if (kind != DBCommandTableKind && !queryTable)
        return ReportError(Status::InvalidArgument);
    // Read directly instead of through engineText, which would turn a failed read into an empty
    // command; here the caller receives the error.
    BSTR command = nullptr;
    if (const uint32_t status = GetErrorInfoText(table->get()->getCommandText(&command)))
        return status;
    text = CString(command ? command : u"");
    SysFreeString(command);
    return Status::Ok;
}

// Shows the command dialog until a text is accepted, the user cancels or the same text fails twice
// in a row. A successful edit replaces the table through replaceCommandText.
uint32_t DBDataInterface::editCommandTable(DBDatabaseTable* table, HWND owner, bool isNew, bool useDataObject)
{
    if (!table)
        return ReportError(Status::NotSupported);
    DBDatabaseConnection connection(this);
    if (const uint32_t status = table->getConnection(connection))
        return status;
    if (!connection.isConnected(true))
        if (const uint32_t status = connection.openNoPromptFlag(true, this, 1, true, true))
            return status;
    CString text;
    if (const uint32_t status = getProcedureDefinition(table, text))
        return status;
    const int32_t mode = isNew ? QueryFileDialogs::NewCommandMode : QueryFileDialogs::EditCommandMode;
    CString failedText;
    // Suppose text T fails: the error is shown and the dialog opens again with T. If it hands back
    // T, that failure is returned; if it hands back U, U is tried.
    for (bool failedBefore = false;; failedBefore = true) {
        if (!GetQueryFileDialogs().editCommand(owner, mode, text))
            return ReportError(Status::UserCancelled);
        ComPtr<IQETable> replacement;
        const uint32_t status = replaceCommandText(*table, replacement, text, useDataObject);
        if (status == Status::Ok || status == Status::UserCancelled)
            return status;
        // A dialog that hands back the text that just failed (as the
        // headless one does) would never end the loop.
        if (failedBefore && text == failedText)
            return status;
        failedText = text;
        (void)ShowError(status, owner);
    }
}

// Uses the same dialog as editing, in view mode. The text is a local copy and the dialog's answer
// is ignored, so nothing done there reaches the table.
uint32_t DBDataInterface::viewCommandTable(const DBDatabaseTable* table, HWND owner) const
{
    if (!table)
        return ReportError(Status::NotSupported);
    CString text;
    if (const uint32_t status = getProcedureDefinition(table, text))
        return status;
    (void)GetQueryFileDialogs().editCommand(owner, QueryFileDialogs::ViewCommandMode, text);
    return Status::Ok;
}

// Sets a new command by adding a second table to the same connection and exchanging the old one
// for it, not by altering the old table. The last argument is not used. `newTable` is null after
// any failure.
uint32_t DBDataInterface::replaceCommandText(DBDatabaseTable& table, ComPtr<IQETable>& newTable,
    const CString& commandText, bool)
{
    newTable.reset();
    DBDatabaseConnection connection(this);
    if (const uint32_t status = table.getConnection(connection))
        return status;
    ComPtr<IQETable> made;
    // The new table takes the name, second name and alias of the old one, so it can stand in for
    // it under the same names.
    HRESULT result = connection.get()->addTable(table.getName(), table.getSecondName(), table.getName(),
        table.getAlias(), DBCommandTableKind, 0, made.out());
    if (SUCCEEDED(result))
        result = made->setCommandText(commandText);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    if (const uint32_t status = replaceByConnectedTable(table, made.get()))
        return status;
    // The command edited in the report is the query-file connection's from
    // now on: its file is not read over it again.
    if (usesDriver(connection, DBDriverNames::QueryFile))
        if (const uint32_t status = setQueryProperties(CString(), true, nullptr, connection))
            return status;
    newTable = made;
    return recordNotUndoableChange();
}

// Moves the table from its repository connection to a query connection held by the report. The new
// connection is complete and open before the table is exchanged, so an earlier failure leaves the
// table where it was.
uint32_t DBDataInterface::detachFromRepository(DBDatabaseTable& table)
{
    DBDatabaseConnection old(this);
    if (const uint32_t status = table.getConnection(old))
        return status;
    DBDatabaseConnection local(this);
    if (const uint32_t status = newEngineConnection(m_engine.get(), DBDriverNames::QueryFile, local))
        return status;
    // Leaving out the repository URI is what cuts the tie; the other visible logon properties come
    // along.
    if (const uint32_t status = copyVisibleProperties(old, local, {DBConnectionPropertyNames::RepositoryUri}))
        return status;
    VARIANT query;
    VariantInit(&query);
    // The query is not among the properties copied above: it is read from the old connection as a
    // query object and handed to the new one in the same form.
    HRESULT result = old.get()->getQueryObject(&query);
    if (SUCCEEDED(result))
        result = local.get()->setQueryObject(query);
    VariantClear(&query);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    (void)local.setReportLocation(this);
    if (const uint32_t status = local.openNoPromptFlag(false, this, 0, true, false))
        return status;
    ComPtr<IQETable> replacement;
    // The table is looked up by its present name, with the first table of the connection as the
    // fallback.
    if (const uint32_t status = connectionTable(local, table.getName(), replacement))
        return status;
    if (const uint32_t status = replaceByConnectedTable(table, replacement.get()))
        return status;
    return recordNotUndoableChange();
}

// The shared last step of moving a table, changing its command and detaching it. setTableLocation
// and detachFromRepository open the connection before they take the replacement from it, so
// replaceTable is told not to connect first.
uint32_t DBDataInterface::replaceByConnectedTable(DBDatabaseTable& table, IQETable* replacement)
{
    ReplaceOptions options;
    options.connectFirst = false;
    return replaceTable(table.get(), replacement, options);
}
