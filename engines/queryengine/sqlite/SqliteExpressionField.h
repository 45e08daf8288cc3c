#pragma once
// A result field that the database computes from an SQL expression over
// the query's tables: its text goes into the SELECT as it is, once the SQL
// builder has checked it (QESqlTextChecks.h), and the columns it refers to
// and the tables it is given join the FROM.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEExpressionTables.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

class SqliteConnection;
class SqliteField;

// The tables of one expression: tables of its connection, each once.
class SqliteExpressionTables final : public QEExpressionTables<SqliteTable> {
public:
    static SqliteExpressionTables* create(SqliteConnection* connection);

private:
    explicit SqliteExpressionTables(SqliteConnection* connection) : m_connection(connection) {}
    ~SqliteExpressionTables() override = default;
    SqliteTable* tableToEnter(IDispatch* object) override;

    // Null for an expression of the engine, which takes columns only.
    SqliteConnection* m_connection;
};

class SqliteExpressionField final
    : public QEObject<ComInterface<IQEField, IID_IQEField, IID_IQEFieldBase, IID_IDispatch>,
          ComInterface<IQEExpressionField, IID_IQEExpressionField>> {
public:
    static SqliteExpressionField* create(const std::u16string& text, LONG valueType, LONG length,
        std::vector<ComPtr<SqliteField>> fields);
    // An expression of `connection` named `name` (empty: its text), whose
    // tables are given afterwards.
    static SqliteExpressionField* create(SqliteConnection* connection, const std::u16string& text,
        const std::u16string& name, LONG valueType, LONG length);

    // Its name, or the expression's text without one.
    HRESULT getName(BSTR* name) override;
    // Nullable, as any computed value.
    HRESULT getFlag(VARIANT_BOOL* flag) override;
    HRESULT getValueType(LONG* type) override;
    HRESULT getLength(LONG* length) override;
    HRESULT getDescription(BSTR* text) override;
    HRESULT getAlternateName(BSTR* name) override;
    HRESULT getMatchText(BSTR* text) override;
    // Not a column of a table.
    HRESULT getColumnFlag(VARIANT_BOOL* flag) override;
    // The table of the first column it refers to, else its first table;
    // E_FAIL without either.
    HRESULT getTable(IQETable** table) override;
    HRESULT getTables(IQEExpressionTables** tables) override;
    HRESULT getText(BSTR* text) override;
    // Asks the database to describe the expression over its tables.
    HRESULT validate() override;

    const std::u16string& text() const { return m_text; }
    LONG valueType() const { return m_valueType; }
    const std::vector<ComPtr<SqliteField>>& fields() const { return m_fields; }
    const std::vector<ComPtr<SqliteTable>>& tables() const { return m_tables->tables(); }

private:
    SqliteExpressionField(SqliteConnection* connection, const std::u16string& text, const std::u16string& name,
        LONG valueType, LONG length, std::vector<ComPtr<SqliteField>> fields);
    ~SqliteExpressionField() override = default;

    ComPtr<SqliteConnection> m_connection;
    std::u16string m_text;
    std::u16string m_name;
    LONG m_valueType;
    LONG m_length;
    std::vector<ComPtr<SqliteField>> m_fields;
    ComPtr<SqliteExpressionTables> m_tables;
};
