#pragma once
// A caller's data object as a table of the SQLite engine: its columns and
// rows copied into a table of a database in memory, which the object's
// connection then reads like any other, and the data-object table that
// names it.
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQERecordSource.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <string>

class SqliteConnection;

// A new database in memory holding `source` as the table `name`: each
// column declared so that it reads back with its value type (whole numbers
// as integers, texts with their length, memos as text), each value bound;
// then made defensive, as a database file's connection is.
// E_INVALIDARG (with the reason in `failure`) for a source without columns
// or past `limits`, or a value its column cannot hold.
HRESULT LoadRecordSource(IQERecordSource* source, const std::u16string& name, const SqliteSchemaLimits& limits,
    std::shared_ptr<SqliteDatabase>& database, std::u16string& failure);

// Makes the connection's table over the data object once it is named.
class SqliteDataObjectTable final
    : public QEObject<ComInterface<IQEDataObjectTable, IID_IQEDataObjectTable, IID_IDispatch>> {
public:
    static SqliteDataObjectTable* create(SqliteConnection* connection, IQERecordSource* source);
    // The source's table under `name`; E_INVALIDARG for an empty name.
    HRESULT setName(LPCOLESTR name) override;
    // E_UNEXPECTED before the name is set.
    HRESULT getTable(IQETable** table) override;

private:
    SqliteDataObjectTable(SqliteConnection* connection, IQERecordSource* source);
    ~SqliteDataObjectTable() override = default;

    ComPtr<SqliteConnection> m_connection;
    ComPtr<IQERecordSource> m_source;
    ComPtr<IQETable> m_table;
};
