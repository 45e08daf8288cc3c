/*
 * Implements the COM engine object that makes connections, queries, fields, links and sessions,
 * and the class factory that serves it to the process. The engine's connections sit in one
 * collection, which both the search for a matching connection and the teardown walk. Connections
 * and the connection manager are created with a pointer to the engine, so its destructor detaches
 * them. An expression is described by passing its tables to the SQL builder, then the built
 * statement to the connection's database, and making a field from the first column that comes
 * back.
 */
#include "engines/queryengine/sqlite/SqliteEngine.h"

#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/common/QEBoundValue.h"
#include "engines/queryengine/common/QECondition.h"
#include "engines/queryengine/common/QEConnectionManager.h"
#include "engines/queryengine/common/QESelection.h"
#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "engines/queryengine/common/QESummaryField.h"
#include "engines/queryengine/sqlite/SqliteCollection.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteExpressionField.h"
#include "engines/queryengine/sqlite/SqliteField.h"
#include "engines/queryengine/sqlite/SqliteLink.h"
#include "engines/queryengine/sqlite/SqliteProperty.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "engines/queryengine/sqlite/SqliteSession.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteTable.h"

#include <mutex>
#include <vector>

namespace {

// Unlike a usual class factory, this one gives every caller an interface of the same engine, so
// connections and global properties are shared by all who create the class.
class SqliteEngineFactory final : public ComObject<ComInterface<IClassFactory, IID_IClassFactory>> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The lock spans both the test and the creation, so two threads making the first request
        // together cannot build two engines.
        std::lock_guard guard(m_lock);
        // The engine stays in place even when the QueryInterface that follows fails, so a request
        // for an unsupported interface still leaves it ready for the next one.
        if (!m_engine)
            m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
        return m_engine->QueryInterface(iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~SqliteEngineFactory() override = default;
    std::mutex m_lock;
    // This reference keeps the engine alive between clients, until the factory itself goes.
    ComPtr<SqliteEngine> m_engine;
};

} // namespace

SqliteEngine* SqliteEngine::create()
{
    return new SqliteEngine;
}

// Both collections exist from construction on, which is why the other methods use them without a
// null test; the manager stays null until it is asked for.
SqliteEngine::SqliteEngine()
    : m_connections(ComPtr<SqliteCollection>::adopt(SqliteCollection::create())),
      m_globalProperties(ComPtr<SqliteCollection>::adopt(SqliteCollection::create()))
{
    m_globalProperties->holdSettings();
}

// Callers may still hold the manager or a connection when the engine goes, so each is told to drop
// its link to the engine. This happens in the body, while the collection can still be walked.
SqliteEngine::~SqliteEngine()
{
    if (m_manager)
        m_manager->detachEngine();
    for (const ComPtr<IDispatch>& item : m_connections->items())
        if (SqliteConnection* connection = AsSqliteConnection(item.get()))
            connection->detachEngine();
}

// The pointer returned is borrowed: the local reference ends with the call, leaving the
// collection's. Code that keeps the connection must take its own.
SqliteConnection* SqliteEngine::addConnection()
{
    auto connection = ComPtr<SqliteConnection>::adopt(SqliteConnection::create(this));
    m_connections->add(static_cast<IQEConnection*>(connection.get()));
    // The engine's collection keeps the connection alive.
    return connection.get();
}

HRESULT SqliteEngine::getConnectionManager(IQEConnectionManager** manager)
{
    if (!manager)
        return E_POINTER;
    *manager = nullptr;
    if (!m_manager) {
        // The lambda captures nothing, so the manager can call it even after the engine has gone.
        m_manager = ComPtr<QEConnectionManager>::adopt(QEConnectionManager::create(this, [] {
            return std::vector<QEDriverEntry>{
                {u"SQLite", u"SQLite database files", SqliteConnection::DriverName},
                {u"ODBC", u"ODBC data sources", SqliteConnection::OdbcDriverName},
            };
        }));
        if (!m_manager)
            return E_OUTOFMEMORY;
    }
    *manager = m_manager.handOut();
    return S_OK;
}

HRESULT SqliteEngine::getConnections(IQECollection** connections)
{
    return HandOutObject<IQECollection>(m_connections.get(), connections);
}

HRESULT SqliteEngine::getGlobalProperties(IQECollection** properties)
{
    return HandOutObject<IQECollection>(m_globalProperties.get(), properties);
}

HRESULT SqliteEngine::findMatchingConnection(IQEConnection* connection, LONG match, IQEConnection** shared)
{
    if (!shared)
        return E_POINTER;
    *shared = nullptr;
    SqliteConnection* asked = AsSqliteConnection(connection);
    if (!asked)
        return E_INVALIDARG;
    if (match == 1) {
        const std::u16string identity = asked->identity();
        // The first other connection of equal identity wins, in collection order. With A and B
        // alike in the collection, asking for B gives A, and asking for A gives B; with any other
        // match value each gives itself.
        for (const ComPtr<IDispatch>& item : m_connections->items()) {
            SqliteConnection* candidate = AsSqliteConnection(item.get());
            if (candidate && candidate != asked && candidate->identity() == identity)
                return HandOutObject<IQEConnection>(candidate, shared);
        }
    }
    return HandOutObject<IQEConnection>(asked, shared);
}

HRESULT SqliteEngine::setLocale(LPCOLESTR locale)
{
    return KeepLocaleProperty(m_globalProperties.get(), locale, SqliteProperty::create());
}

HRESULT SqliteEngine::newConnection(IQEConnection** connection)
{
    return HandOutObject<IQEConnection>(addConnection(), connection);
}

// The reference that create returns passes straight to the caller, who must release it. The
// methods below that assign a create result directly work the same way.
HRESULT SqliteEngine::newProperty(IQEProperty** property)
{
    if (!property)
        return E_POINTER;
    *property = SqliteProperty::create();
    return S_OK;
}

HRESULT SqliteEngine::newQuery(IQEQuery** query)
{
    if (!query)
        return E_POINTER;
    *query = SqliteQuery::create();
    return S_OK;
}

HRESULT SqliteEngine::newLink(IQELink** link)
{
    if (!link)
        return E_POINTER;
    *link = SqliteLink::create();
    return S_OK;
}

HRESULT SqliteEngine::newSessionWriter(IQESessionWriter** writer)
{
    if (!writer)
        return E_POINTER;
    *writer = SqliteSessionWriter::create();
    return S_OK;
}

HRESULT SqliteEngine::newSessionReader(IQESessionReader** reader)
{
    if (!reader)
        return E_POINTER;
    *reader = SqliteSessionReader::create(this);
    return S_OK;
}

HRESULT SqliteEngine::refreshDrivers()
{
    return S_OK;
}

HRESULT SqliteEngine::newBoundValue(void* buffer, LONG length, LPCOLESTR name, IQEValue** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    // A length of 0 is accepted as long as there is a buffer; a null buffer is refused whatever
    // the length.
    if (!buffer || length < 0)
        return E_INVALIDARG;
    *value = QEBoundValue::create(buffer, length, TextOf(name));
    return S_OK;
}

HRESULT SqliteEngine::newRange(IQEParameterRange** range)
{
    return CreateQEParameterRange(range);
}

HRESULT SqliteEngine::newSummaryField(IQESummaryField** field)
{
    if (!field)
        return E_POINTER;
    *field = QESummaryField::create();
    return S_OK;
}

HRESULT SqliteEngine::newSelection(IQESelection** selection)
{
    if (!selection)
        return E_POINTER;
    *selection = QESelection::create();
    return S_OK;
}

HRESULT SqliteEngine::newCondition(IQECondition** condition)
{
    if (!condition)
        return E_POINTER;
    *condition = QECondition::create();
    return S_OK;
}

// The value type and length are taken from the caller as given; no database is asked, unlike in
// describeExpression.
HRESULT SqliteEngine::newExpressionField(LPCOLESTR text, LONG valueType, LONG length, LONG fieldCount,
    IDispatch* const* fields, IQEField** field)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    // A null array is fine with a count of 0 but refused with a count of 2, since the loop would
    // read from it.
    if (!text || !*text || fieldCount < 0 || (fieldCount > 0 && !fields))
        return E_INVALIDARG;
    std::vector<ComPtr<SqliteField>> columns;
    for (LONG index = 0; index < fieldCount; ++index) {
        auto asked = ComPtr<IQEField>::query(fields[index], IID_IQEField);
        // Implementing IQEField is not enough: the cast lets only table columns of this engine
        // through, so an expression field cannot be built on another expression field.
        auto* column = dynamic_cast<SqliteField*>(asked.get());
        if (!column)
            return E_INVALIDARG;
        columns.emplace_back(column);
    }
    *field = SqliteExpressionField::create(text, valueType, length, std::move(columns));
    return S_OK;
}

HRESULT SqliteEngine::getSqlDialect(IQEConnection* connection, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    SqliteConnection* asked = AsSqliteConnection(connection);
    if (!asked)
        return E_INVALIDARG;
    return HandOutText(QESqlDialectName(SqliteConnectionDialect(*asked)), name);
}

HRESULT SqliteEngine::describeExpression(LPCOLESTR text, LONG tableCount, IDispatch* const* tables, IQEField** field)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    // At least one table is required, because the error path below reports on the first table's
    // connection.
    if (!text || !*text || tableCount <= 0 || !tables)
        return E_INVALIDARG;
    // The caller holds the tables for the call.
    std::vector<SqliteTable*> sources;
    for (LONG index = 0; index < tableCount; ++index) {
        auto asked = ComPtr<IQETable>::query(tables[index], IID_IQETable);
        auto* table = dynamic_cast<SqliteTable*>(asked.get());
        if (!table)
            return FailWithSourceText(E_INVALIDARG, SqliteDriverBaseName,
                u"A table of the expression is not a table of this engine.");
        sources.push_back(table);
    }
    SqliteQueryText built;
    std::u16string failure;
    // Until the builder succeeds there is no built.connection to rely on, so its failure is
    // reported on the first table's connection; later failures go to the one it chose.
    if (const HRESULT result = BuildSqliteExpressionDescription(text, sources, built, failure); FAILED(result))
        return sources.front()->connection()->fail(result, failure);
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = built.connection->database(database); FAILED(result))
        return result;
    std::vector<QEColumnSchema> columns;
    if (const HRESULT result = database->commandColumns(built.sql, columns, failure); FAILED(result))
        return built.connection->fail(result, failure);
    // This test must come before front(), which is undefined on an empty vector.
    if (columns.empty())
        return built.connection->fail(E_FAIL, u"The database describes no value of the expression.");
    *field = SqliteExpressionField::create(text, columns.front().valueType, columns.front().length, {});
    return S_OK;
}

// Only the factory is made here; the engine waits for the first CreateInstance.
void InstallSqliteQueryEngine()
{
    auto factory = ComPtr<IClassFactory>::adopt(new SqliteEngineFactory);
    RegisterQueryEngineClass(CLSID_QEEngine, factory.get());
    RegisterQEParameterClasses();
}
