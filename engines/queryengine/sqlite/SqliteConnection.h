#pragma once
// A connection of the engine through the driver it names: lmdb_sqlite (the
// default) to one database file, or lmdb_odbc to an ODBC data source. For
// SQLite its logon properties name the file ("Database") and whether it
// opens read-only ("Read Only", the default); for ODBC they are the pairs of
// the ODBC connection text ("DSN" or "Driver", "Database", "UID", "PWD", …,
// and "Read Only"), given to the driver manager escaped as
// OdbcConnectionText.h says, never one that would have it load a library
// or read or write a file. The connection text is the same pairs as
// QEConnectionText.h writes them, the public ones (QEConnectionKeys.h)
// alone: every other logon property is secret. Given the query-file or
// dictionary driver, it takes its database and tables from that file
// (SqliteQuerySource.h).
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQELogonDescription.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/sqlite/SqliteQuerySource.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct IQERecordSource;
class QEDriverDatabase;
class SqliteCollection;
class SqliteEngine;

namespace SqliteLogonNames {
inline constexpr const char16_t* Database = u"Database";
inline constexpr const char16_t* ReadOnly = u"Read Only";
} // namespace SqliteLogonNames

class SqliteConnection final
    : public QEObject<ComInterface<IQEConnection, IID_IQEConnection, IID_IDispatch>,
          ComInterface<IQELogonDescription, IID_IQELogonDescription>> {
public:
    static constexpr const char16_t* DriverName = u"lmdb_sqlite.dll";
    static constexpr const char16_t* OdbcDriverName = u"lmdb_odbc.dll";

    static SqliteConnection* create(SqliteEngine* engine);

    HRESULT getEngine(IQEEngine** engine) override;
    HRESULT getDriverName(BSTR* name) override;
    // lmdb_sqlite or lmdb_odbc (with or without ".dll" or ".so"), or the
    // query-file or dictionary driver: E_INVALIDARG for any other name. A
    // change of driver disconnects.
    HRESULT setDriverName(LPCOLESTR name) override;
    HRESULT getServerType(BSTR* text) override;
    // The database file's path; for ODBC the "Database" property, else the
    // "DSN".
    HRESULT getServerText(BSTR* text) override;
    HRESULT getLogonProperties(IQECollection** properties) override;
    HRESULT getConnectionText(BSTR* text) override;
    // Takes every pair as a logon property, whatever its key: a key that is
    // not public is secret, used for the connection and never saved or
    // shown. E_INVALIDARG for text that is not "Name=Value" pairs.
    HRESULT putConnectionText(LPCOLESTR text) override;
    // Opens the file (for the query-file and dictionary drivers, the one
    // their file names) or connects to the data source; QE_E_LOGON_REQUIRED
    // (with the driver's text as the error information) when it is missing,
    // no database or refuses the logon, or its pairs name FILEDSN, SAVEFILE
    // or a driver by a file; QE_E_DRIVER_MISSING when the ODBC driver
    // manager knows no such source or driver, which it is then not asked to
    // load.
    HRESULT connect(LONG mode) override;
    HRESULT disconnect() override;
    HRESULT getState(LONG* state) override;
    HRESULT getSqlQueryInfo(LONG* first, LONG* second) override;
    // The tables and views of the file or data source (or the query's or
    // dictionary's command tables), each under its own name, made anew on
    // every call; QE_E_LOGON_REQUIRED while not connected. A table whose
    // name is too long to be read is passed over: S_FALSE then, with error
    // information naming it.
    HRESULT getTables(IQECollection** tables) override;
    HRESULT getServerFunctionCategories(LONG first, LONG second, IQECollection** categories) override;
    // "Quote Prefix" (the driver's identifier quote), "Can Show Sql Query"
    // and the link-ordering answers.
    HRESULT getCapabilities(IQECollection** capabilities) override;
    // An SqliteExpressionField of the connection; E_INVALIDARG for an
    // empty text.
    HRESULT createExpressionField(LPCOLESTR text, LPCOLESTR name, LONG valueType, LONG length, LONG first,
        LONG second, IQEExpressionField** field) override;
    // A table over a caller's data object that is a record source (VT_UNKNOWN
    // or VT_DISPATCH); QE_E_DATA_OBJECT_UNAVAILABLE for any other object.
    // The connection then reads the object's rows, copied into memory.
    HRESULT addDataObjectTable(const VARIANT& object, LONG kind, const VARIANT& options,
        IQEDataObjectTable** table) override;
    HRESULT rebuildTables(LONG* first, LONG* second) override;
    // A new report table `name` under `alias` (the name when empty); the
    // location texts are not used, the database being the connection's.
    // Kind 1 (or 0) is a table of the database (DISP_E_BADINDEX when it has
    // none of that name, naming too the tables passed over for names too
    // long to be read), kind 7 a command table whose SELECT
    // setCommandText gives; E_INVALIDARG for other kinds.
    HRESULT addTable(LPCOLESTR location, LPCOLESTR subLocation, LPCOLESTR name, LPCOLESTR alias, LONG kind,
        SHORT value, IQETable** table) override;
    HRESULT setReportLocation(LPCOLESTR path) override;
    // The same file (by its canonical path) opened the same way.
    HRESULT isSameConnection(IQEConnection* other, LONG flag, VARIANT_BOOL* same) override;
    // The stored query of a query-file connection (SqliteQuerySource.h);
    // E_NOTIMPL for the other drivers.
    HRESULT getQueryObject(VARIANT* object) override;
    HRESULT setQueryObject(const VARIANT& object) override;
    HRESULT getParameters(IQECollection** parameters) override;
    HRESULT getChangedParameters(IDispatch** changed) override;
    HRESULT setParameterValues(const VARIANT& values) override;
    HRESULT getSubConnections(IQECollection** connections) override;

    // The driver's tab: for SQLite the database file (a file browse) and
    // whether it opens read-only; for ODBC the data source, database, user
    // and password (secret).
    HRESULT getLogonPropertyDescription(IQECollection** description) override;
    // No property of either driver asks for requests.
    HRESULT handleLogonRequest(const VARIANT& code, LPCOLESTR message, IQECollection* description,
        IQECollection** updates) override;

    void detachEngine() { m_engine = nullptr; }
    // The open database; QE_E_LOGON_REQUIRED while not connected.
    HRESULT database(std::shared_ptr<QEDriverDatabase>& database) const;
    std::u16string databasePath() const;
    SqliteSourceKind sourceKind() const;
    const std::u16string& reportLocation() const { return m_reportLocation; }
    bool isReadOnly() const;
    bool isOdbc() const { return m_odbc; }
    // Not open, no data source and no file named: a connection whose
    // database is not known yet (an older report's, read by no driver
    // here). Its tables are as the report describes them: their columns are
    // those added with addColumn, their commands are kept unchecked, and
    // they read nothing until they are given a database.
    bool namesNoDatabase() const;
    // The driver's name without suffix: "lmdb_sqlite" or "lmdb_odbc".
    std::u16string driverBaseName() const;
    // What tells two connections to the same file or data source apart.
    std::u16string identity() const;
    // `name` quoted as the open database's SQL quotes it (double quotes
    // while not connected).
    std::u16string quoteIdentifier(const std::u16string& name) const;
    // The marker of the `number`-th (from 1) parameter of a statement: "?n"
    // for SQLite, "?" for ODBC, whose markers are numbered by their place.
    std::u16string parameterMarker(size_t number) const;
    // Leaves `text` as the thread's error information and returns `result`.
    HRESULT fail(HRESULT result, const std::u16string& text) const;
    // Sets a logon property, making it when it is missing.
    HRESULT setLogonValue(const std::u16string& name, const VARIANT& value);
    // setLogonValue with a text.
    HRESULT setLogonText(const std::u16string& name, const std::u16string& text);
    SqliteCollection* logonProperties() const { return m_logonProperties.get(); }
    // Makes the connection one over `source`, its rows copied into the
    // table `tableName` of a database in memory (copied again at the next
    // connect once it was disconnected).
    HRESULT attachRecordSource(IQERecordSource* source, const std::u16string& tableName);

private:
    explicit SqliteConnection(SqliteEngine* engine);
    ~SqliteConnection() override;

    SqliteEngine* m_engine;
    ComPtr<SqliteCollection> m_logonProperties;
    std::u16string m_reportLocation;
    HRESULT connectOdbc();
    // The logon properties as the ODBC connection text's pairs, secret ones
    // included, "Read Only" left out.
    std::vector<std::pair<std::u16string, std::u16string>> odbcPairs() const;

    std::shared_ptr<QEDriverDatabase> m_database;
    bool m_odbc = false;
    bool m_openedReadOnly = true;
    ComPtr<IQERecordSource> m_recordSource;
    std::u16string m_recordTableName;
    // What the open database was opened with.
    std::u16string m_openedWith;
};

// The SQLite connection behind `connection`, or null for another kind.
SqliteConnection* AsSqliteConnection(IUnknown* connection);
