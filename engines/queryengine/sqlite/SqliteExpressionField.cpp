/*
 * Represents an SQL expression as a result field, answering the field interface from a stored
 * text, name, value type and length. An expression made by the engine has columns but no
 * connection; one made for a connection starts without columns and gets its tables through its
 * tables object, which admits only that connection's tables. Validation builds a describing
 * statement over those sources, has the database describe it, and may fill in the type and length.
 */
#include "engines/queryengine/sqlite/SqliteExpressionField.h"

#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteField.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteTable.h"

#include <memory>
#include <utility>

SqliteExpressionTables* SqliteExpressionTables::create(SqliteConnection* connection)
{
    return new SqliteExpressionTables(connection);
}

// Returns null to refuse an object. The pointer is borrowed, since the queried reference ends
// here, so the caller must still hold the object.
SqliteTable* SqliteExpressionTables::tableToEnter(IDispatch* object)
{
    auto asked = ComPtr<IQETable>::query(object, IID_IQETable);
    auto* table = dynamic_cast<SqliteTable*>(asked.get());
    // Connections are compared as objects, so a table from a second connection to the same file is
    // refused. Without a connection every table is refused.
    return table && m_connection && table->connection() == m_connection ? table : nullptr;
}

SqliteExpressionField* SqliteExpressionField::create(const std::u16string& text, LONG valueType, LONG length,
    std::vector<ComPtr<SqliteField>> fields)
{
    return new SqliteExpressionField(nullptr, text, u"", valueType, length, std::move(fields));
}

SqliteExpressionField* SqliteExpressionField::create(SqliteConnection* connection, const std::u16string& text,
    const std::u16string& name, LONG valueType, LONG length)
{
    return new SqliteExpressionField(connection, text, name, valueType, length, {});
}

SqliteExpressionField::SqliteExpressionField(SqliteConnection* connection, const std::u16string& text,
    const std::u16string& name, LONG valueType, LONG length, std::vector<ComPtr<SqliteField>> fields)
    : m_connection(connection), m_text(text), m_name(name), m_valueType(valueType), m_length(length),
      m_fields(std::move(fields)),
      m_tables(ComPtr<SqliteExpressionTables>::adopt(SqliteExpressionTables::create(connection)))
{
}

HRESULT SqliteExpressionField::getName(BSTR* name)
{
    // With the text "a + b" and no name, this gives "a + b", while getAlternateName gives an empty
    // string.
    return HandOutText(m_name.empty() ? m_text : m_name, name);
}

HRESULT SqliteExpressionField::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(true, flag);
}

HRESULT SqliteExpressionField::getValueType(LONG* type)
{
    return HandOutNumber(m_valueType, type);
}

HRESULT SqliteExpressionField::getLength(LONG* length)
{
    return HandOutNumber(m_length, length);
}

HRESULT SqliteExpressionField::getDescription(BSTR* text)
{
    return HandOutText(m_text, text);
}

HRESULT SqliteExpressionField::getAlternateName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT SqliteExpressionField::getMatchText(BSTR* text)
{
    return HandOutText(m_text, text);
}

HRESULT SqliteExpressionField::getColumnFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT SqliteExpressionField::getTable(IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    // Columns take precedence: if the first column's table has gone, its E_FAIL is returned and
    // the tables are not tried.
    if (!m_fields.empty())
        return m_fields.front()->getTable(table);
    if (!tables().empty())
        return HandOutObject<IQETable>(tables().front().get(), table);
    return E_FAIL;
}

HRESULT SqliteExpressionField::getTables(IQEExpressionTables** tables)
{
    return HandOutObject<IQEExpressionTables>(m_tables.get(), tables);
}

HRESULT SqliteExpressionField::getText(BSTR* text)
{
    return HandOutText(m_text, text);
}

HRESULT SqliteExpressionField::validate()
{
    // An expression made by the engine has no connection to report errors on, so it cannot be
    // validated.
    if (!m_connection)
        return E_UNEXPECTED;
    std::vector<SqliteTable*> sources;
    for (const ComPtr<SqliteTable>& table : tables())
        sources.push_back(table.get());
    for (const ComPtr<SqliteField>& column : m_fields)
        if (column->table())
            sources.push_back(column->table());
    SqliteQueryText built;
    std::u16string failure;
    // Errors go to the field's own connection rather than a table's, because the list of sources
    // may be empty.
    if (const HRESULT result = BuildSqliteExpressionDescription(m_text, sources, built, failure); FAILED(result))
        return m_connection->fail(result, failure);
    std::shared_ptr<QEDriverDatabase> database;
    if (const HRESULT result = built.connection->database(database); FAILED(result))
        return result;
    std::vector<QEColumnSchema> columns;
    if (const HRESULT result = database->commandColumns(built.sql, columns, failure); FAILED(result))
        return built.connection->fail(result, failure);
    if (columns.empty())
        return built.connection->fail(E_FAIL, u"The database describes no value of the expression.");
    // Only a type of 255 is replaced by what the database describes. Any other type is kept
    // together with its length, even where the description differs.
    if (m_valueType == 255) {
        m_valueType = columns.front().valueType;
        m_length = columns.front().length;
    }
    return S_OK;
}
