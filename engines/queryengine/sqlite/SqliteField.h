#pragma once
// A column of a SQLite engine table. The table owns its fields; a field
// keeps a plain pointer back, cleared when the table goes.
#include "engines/queryengine/common/QEColumn.h"

#include <string>

class SqliteTable;

class SqliteField final : public QEColumn<SqliteTable> {
public:
    static SqliteField* create(SqliteTable* table, const std::u16string& name, LONG valueType, LONG length);

    // Whether the column's value is known before any record is read: never,
    // a column being read with each row. The report counts a field so
    // flagged as constant, which it cannot summarize or group on.
    HRESULT getFlag(VARIANT_BOOL* flag) override;
    HRESULT getDescription(BSTR* text) override;
    HRESULT getColumnFlag(VARIANT_BOOL* flag) override;
    // E_FAIL once the table has gone.
    HRESULT getTable(IQETable** table) override;

private:
    SqliteField(SqliteTable* table, const std::u16string& name, LONG valueType, LONG length);
    ~SqliteField() override = default;
};
