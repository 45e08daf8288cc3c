#pragma once
// A column of a SQLite engine table. The table owns its fields; a field
// keeps a plain pointer back, cleared when the table goes.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"

#include <string>

class SqliteTable;

class SqliteField final
    : public QEObject<ComInterface<IQEField, IID_IQEField, IID_IQEFieldBase, IID_IDispatch>> {
public:
    static SqliteField* create(SqliteTable* table, const std::u16string& name, LONG valueType, LONG length);

    HRESULT getName(BSTR* name) override;
    // Whether the column's value is known before any record is read: never,
    // a column being read with each row. The report counts a field so
    // flagged as constant, which it cannot summarize or group on.
    HRESULT getFlag(VARIANT_BOOL* flag) override;
    HRESULT getValueType(LONG* type) override;
    HRESULT getLength(LONG* length) override;
    HRESULT getDescription(BSTR* text) override;
    HRESULT getColumnFlag(VARIANT_BOOL* flag) override;
    // E_FAIL once the table has gone.
    HRESULT getTable(IQETable** table) override;

    const std::u16string& name() const { return m_name; }
    LONG valueType() const { return m_valueType; }
    LONG length() const { return m_length; }
    SqliteTable* table() const { return m_table; }
    void detachTable() { m_table = nullptr; }

private:
    SqliteField(SqliteTable* table, const std::u16string& name, LONG valueType, LONG length);
    ~SqliteField() override = default;

    SqliteTable* m_table;
    std::u16string m_name;
    LONG m_valueType;
    LONG m_length;
};
