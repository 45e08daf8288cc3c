#pragma once
// What the engine asks of a driver: one open database and its catalog (the
// tables and views, their columns with the engine's value types, their
// foreign keys), the way its SQL quotes a name, and prepared statements
// that take bound values and hand out one row at a time. The engine's
// objects (connections, tables, queries, rowsets, sessions) work over this
// alone, whichever driver a connection names.
#include "engines/queryengine/IQETableKeys.h"
#include "engines/queryengine/IQETypedRecordCursor.h"
#include "engines/queryengine/common/QESqlDialect.h"
#include "platform/com/Variant.h"

#include <memory>
#include <string>
#include <vector>

struct QEColumnSchema {
    std::u16string name;
    LONG valueType = 0;
    LONG length = 0;
};

// A table or view of the catalog, its kind (IQETable::getKind: base tables
// 1, views 2) and what the catalog says of it.
struct QECatalogTable {
    static constexpr LONG BaseTable = 1;
    static constexpr LONG View = 2;
    std::u16string name;
    LONG kind = BaseTable;
    std::u16string description;
};

// Marks `column` in `keys`, keeping a stronger mark it has (names ignoring
// ASCII case).
void MarkColumnKey(std::vector<QEColumnKey>& keys, const std::u16string& column, LONG mark);

class QEDriverStatement {
public:
    virtual ~QEDriverStatement() = default;
    // Binds parameter `index` (from 1) to the value in `buffer` (the
    // report's representation of `valueType`, at most `length` bytes), read
    // now and bound whole.
    virtual HRESULT bind(int index, LONG valueType, const void* buffer, LONG length) = 0;
    // The next row (running the statement first when it is not running):
    // `row` false at the end. E_ABORT when interrupted.
    virtual HRESULT step(bool& row) = 0;
    // Column `column` (from 0) of the current row as a VARIANT of the
    // engine type `valueType`; VT_NULL for null.
    virtual HRESULT read(int column, LONG valueType, VARIANT* value) = 0;
    // The same value lent (IQETypedRecordCursor::readTyped); S_FALSE, read
    // alone then gives it, from a driver that lends no values.
    virtual HRESULT lend(int column, LONG valueType, QETypedValue& value)
    {
        (void)column;
        (void)valueType;
        (void)value;
        return S_FALSE;
    }
    // Columns `first` to `first + count - 1` lent into `values`, column
    // `first + i` of the type `types[i]`, each value's `lent` set; the first
    // failure stops. Column by column through lend, unless the driver lends
    // a row in one go.
    virtual HRESULT lendRow(int first, int count, const int32_t* types, QETypedValue* values)
    {
        for (int i = 0; i < count; ++i) {
            const HRESULT result = lend(first + i, types[i], values[i]);
            if (FAILED(result))
                return result;
            values[i].lent = result == S_OK;
        }
        return S_OK;
    }
    // Back to before the first row, with the same bound values.
    virtual HRESULT reset() = 0;
    // Stops a running statement, from any thread while a step runs (the
    // step then fails with E_ABORT); every later step fails.
    virtual void cancel() = 0;
    // The driver's text of the statement's last failure.
    virtual std::u16string lastError() const = 0;
};

class QEDriverDatabase {
public:
    virtual ~QEDriverDatabase() = default;
    // The driver's name as error texts name their source ("lmdb_sqlite").
    virtual const char16_t* source() const = 0;
    // The driver's text of the last failure on this database.
    virtual std::u16string lastError() const = 0;
    // `name` as an identifier of the database's SQL, quoted.
    virtual std::u16string quoteIdentifier(const std::u16string& name) const = 0;
    // Tables and views by name with their kinds, the database's own tables
    // left out.
    virtual HRESULT catalogTables(std::vector<QECatalogTable>& tables) const = 0;
    // The names of catalogTables.
    HRESULT tableNames(std::vector<std::u16string>& names) const
    {
        names.clear();
        std::vector<QECatalogTable> tables;
        const HRESULT result = catalogTables(tables);
        for (QECatalogTable& table : tables)
            names.push_back(std::move(table.name));
        return result;
    }
    // What the last read of the catalog (catalogTables, columns, foreignKeys)
    // passed over to keep the rest usable, as a sentence naming it; empty
    // when it passed over nothing.
    virtual std::u16string catalogNotice() const { return {}; }
    // Columns of `table` in their order; DISP_E_BADINDEX for no such table.
    virtual HRESULT columns(const std::u16string& table, std::vector<QEColumnSchema>& columns) const = 0;
    // The result columns of `command`, one query without parameters that
    // stays one in parentheses: E_ACCESSDENIED (with the reason in
    // `failure`) for a command the engine refuses, E_INVALIDARG for one the
    // source cannot prepare.
    virtual HRESULT commandColumns(const std::u16string& command, std::vector<QEColumnSchema>& columns,
        std::u16string& failure) const = 0;
    // The foreign keys of `table`; a key naming no column of the other
    // table points at its primary key.
    virtual HRESULT foreignKeys(const std::u16string& table, std::vector<QEForeignKey>& keys) const = 0;
    // The columns of `table` that its primary key and indexes hold, each
    // once; none from a driver that reads no indexes.
    virtual HRESULT columnKeys(const std::u16string& table, std::vector<QEColumnKey>& keys) const
    {
        (void)table;
        keys.clear();
        return S_OK;
    }
    // A prepared statement of `sql`; the driver's text in `failure` when it
    // refuses it.
    virtual HRESULT prepare(const std::u16string& sql, std::unique_ptr<QEDriverStatement>& statement,
        std::u16string& failure) = 0;
    // How the database's SQL quotes literals and names and writes comments:
    // SQLite's, the engine's first driver, unless the driver says another.
    virtual QESqlDialect dialect() const { return QESqlDialect::Sqlite; }
};
