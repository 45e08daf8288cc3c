#pragma once
// A connection of the SQLite engine to one database file through the
// lmdb_sqlite driver. Its logon properties name the file ("Database") and
// whether it opens read-only ("Read Only", the default); the connection text
// is the same pairs as "Name=Value;" text, a value in braces when it holds
// ";" (with "}}" for "}").
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/QERef.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"

#include <memory>
#include <string>

class SqliteCollection;
class SqliteDatabase;
class SqliteEngine;

namespace SqliteLogonNames {
inline constexpr const char16_t* Database = u"Database";
inline constexpr const char16_t* ReadOnly = u"Read Only";
} // namespace SqliteLogonNames

class SqliteConnection final
    : public QEObject<ComInterface<IQEConnection, IID_IQEConnection, IID_IDispatch>> {
public:
    static constexpr const char16_t* DriverName = u"lmdb_sqlite.dll";

    static SqliteConnection* create(SqliteEngine* engine);

    HRESULT getEngine(IQEEngine** engine) override;
    HRESULT getDriverName(BSTR* name) override;
    // Only the SQLite driver: E_INVALIDARG for any other name.
    HRESULT setDriverName(LPCOLESTR name) override;
    HRESULT getServerType(BSTR* text) override;
    // The database file's path.
    HRESULT getServerText(BSTR* text) override;
    HRESULT getLogonProperties(IQECollection** properties) override;
    HRESULT getConnectionText(BSTR* text) override;
    // E_INVALIDARG for text that is not "Name=Value" pairs.
    HRESULT putConnectionText(LPCOLESTR text) override;
    // Opens the file; QE_E_LOGON_REQUIRED (with SQLite's text as the error
    // information) when it is missing or no database.
    HRESULT connect(LONG mode) override;
    HRESULT disconnect() override;
    HRESULT getState(LONG* state) override;
    HRESULT getSqlQueryInfo(LONG* first, LONG* second) override;
    // The tables and views of the file, each under its own name, made anew
    // on every call; QE_E_LOGON_REQUIRED while not connected.
    HRESULT getTables(IQECollection** tables) override;
    HRESULT getServerFunctionCategories(LONG first, LONG second, IQECollection** categories) override;
    // "Quote Prefix", "Can Show Sql Query" and the link-ordering answers.
    HRESULT getCapabilities(IQECollection** capabilities) override;
    HRESULT addDataObjectTable(const VARIANT& object, LONG kind, const VARIANT& options,
        IQEDataObjectTable** table) override;
    HRESULT rebuildTables(LONG* first, LONG* second) override;
    // A new report table `name` under `alias` (the name when empty); the
    // location texts are not used, the file being the connection's. Kind 1
    // (or 0) is a table of the file (DISP_E_BADINDEX when it has none of
    // that name), kind 7 a command table whose SELECT setCommandText gives;
    // E_INVALIDARG for other kinds.
    HRESULT addTable(LPCOLESTR location, LPCOLESTR subLocation, LPCOLESTR name, LPCOLESTR alias, LONG kind,
        SHORT value, IQETable** table) override;
    HRESULT setReportLocation(LPCOLESTR path) override;
    // The same file (by its canonical path) opened the same way.
    HRESULT isSameConnection(IQEConnection* other, LONG flag, VARIANT_BOOL* same) override;
    HRESULT getQueryObject(VARIANT* object) override;
    HRESULT setQueryObject(const VARIANT& object) override;
    HRESULT getParameters(IQECollection** parameters) override;
    HRESULT getChangedParameters(IDispatch** changed) override;
    HRESULT setParameterValues(const VARIANT& values) override;
    HRESULT getSubConnections(IQECollection** connections) override;

    void detachEngine() { m_engine = nullptr; }
    // The open database; QE_E_LOGON_REQUIRED while not connected.
    HRESULT database(std::shared_ptr<SqliteDatabase>& database) const;
    std::u16string databasePath() const;
    bool isReadOnly() const;
    // What tells two connections to the same file apart.
    std::u16string identity() const;
    // Leaves `text` as the thread's error information and returns `result`.
    HRESULT fail(HRESULT result, const std::u16string& text) const;
    // Sets a logon property, making it when it is missing.
    HRESULT setLogonValue(const std::u16string& name, const VARIANT& value);
    SqliteCollection* logonProperties() const { return m_logonProperties.get(); }

private:
    explicit SqliteConnection(SqliteEngine* engine);
    ~SqliteConnection() override;

    SqliteEngine* m_engine;
    QERef<SqliteCollection> m_logonProperties;
    std::u16string m_reportLocation;
    std::shared_ptr<SqliteDatabase> m_database;
    bool m_openedReadOnly = true;
};

// The SQLite connection behind `connection`, or null for another kind.
SqliteConnection* AsSqliteConnection(IUnknown* connection);
