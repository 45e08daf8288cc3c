#pragma once
// The query engine of the module: connections through the driver each
// names (lmdb_sqlite to SQLite files, the default, or lmdb_odbc to ODBC data
// sources), their tables, fields and links, queries that the driver's
// database runs, the session that keeps a report's tables and links in its
// file, and the report's SQL expressions (IQESqlExpressions). The engine's
// objects keep the names of its first driver.
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQESqlExpressions.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

class QEConnectionManager;
class SqliteCollection;
class SqliteConnection;

class SqliteEngine final : public QEObject<ComInterface<IQEEngine, IID_IQEEngine, IID_IDispatch>,
                                 ComInterface<IQESqlExpressions, IID_IQESqlExpressions>,
                                 ComInterface<IQEConnectionManagerSource, IID_IQEConnectionManagerSource>> {
public:
    static SqliteEngine* create();

    HRESULT getConnections(IQECollection** connections) override;
    HRESULT getGlobalProperties(IQECollection** properties) override;
    // With `match` 1, an earlier connection of the engine to the same file
    // opened the same way; `connection` itself otherwise.
    HRESULT findMatchingConnection(IQEConnection* connection, LONG match, IQEConnection** shared) override;
    // The engine's texts are its drivers' and SQLite's: the locale is only
    // kept, as the global property "Locale".
    HRESULT setLocale(LPCOLESTR locale) override;
    HRESULT newConnection(IQEConnection** connection) override;
    HRESULT newProperty(IQEProperty** property) override;
    HRESULT newQuery(IQEQuery** query) override;
    HRESULT newLink(IQELink** link) override;
    HRESULT newSessionWriter(IQESessionWriter** writer) override;
    HRESULT newSessionReader(IQESessionReader** reader) override;
    // Both drivers are built in (ODBC's own drivers are the driver
    // manager's): nothing to look at.
    HRESULT refreshDrivers() override;
    HRESULT newBoundValue(void* buffer, LONG length, LPCOLESTR name, IQEValue** value) override;
    HRESULT newCondition(IQECondition** condition) override;
    HRESULT newSelection(IQESelection** selection) override;
    // E_INVALIDARG for an empty text or a field that is not a column of
    // this engine.
    HRESULT newExpressionField(LPCOLESTR text, LONG valueType, LONG length, LONG fieldCount,
        IDispatch* const* fields, IQEField** field) override;
    HRESULT newRange(IQEParameterRange** range) override;
    HRESULT newSummaryField(IQESummaryField** field) override;

    HRESULT getSqlDialect(IQEConnection* connection, BSTR* name) override;
    // The statement is BuildSqliteExpressionDescription's, described by the
    // connection's database as a command is; the field is an expression
    // field over no column.
    HRESULT describeExpression(LPCOLESTR text, LONG tableCount, IDispatch* const* tables, IQEField** field) override;

    // Its drivers are both of the engine's: "SQLite" (lmdb_sqlite.dll) and
    // "ODBC" (lmdb_odbc.dll).
    HRESULT getConnectionManager(IQEConnectionManager** manager) override;

    // A new connection of the engine, not yet connected.
    SqliteConnection* addConnection();

private:
    SqliteEngine();
    ~SqliteEngine() override;

    ComPtr<SqliteCollection> m_connections;
    ComPtr<SqliteCollection> m_globalProperties;
    ComPtr<QEConnectionManager> m_manager;
};

// Registers the engine, with both its drivers, as the process's engine
// component (class CLSID_QEEngine): one engine, made on the first request.
void InstallSqliteQueryEngine();
