#pragma once
// One open SQLite database file and what its schema says: its tables and
// views, their columns and their foreign keys. Schema text comes from the
// file, so every read is bounded by SqliteSchemaLimits.
#include "platform/base/HResult.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

struct SqliteSchemaLimits {
    size_t maxTables = 10000;
    size_t maxColumns = 2000;
    size_t maxForeignKeys = 2000;
    // Units of a table, column or type name.
    size_t maxNameUnits = 1024;
};

struct SqliteColumnSchema {
    std::u16string name;
    std::u16string declaredType;
};

// A column of the table pointing at a column of another table.
struct SqliteForeignKey {
    std::u16string fromColumn;
    std::u16string toTable;
    std::u16string toColumn;
};

class SqliteDatabase {
public:
    // Opens the file at `path` (UTF-8 on disk), read-only unless `writable`;
    // the file must exist. E_INVALIDARG for an empty path, QE_E_LOGON_REQUIRED
    // when the file cannot be opened as a database (with SQLite's text).
    static HRESULT open(const std::u16string& path, bool writable, std::shared_ptr<SqliteDatabase>& database,
        std::u16string& failure);
    // A new empty database in memory, writable: the home of a caller's
    // data object. E_OUTOFMEMORY (with SQLite's text) when it cannot be had.
    static HRESULT createInMemory(std::shared_ptr<SqliteDatabase>& database, std::u16string& failure);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return m_handle; }
    const std::u16string& path() const { return m_path; }
    // SQLite's text of the last failure on this database.
    std::u16string lastError() const;

    // Tables and views by name, SQLite's own tables left out.
    HRESULT tableNames(std::vector<std::u16string>& names, const SqliteSchemaLimits& limits = {}) const;
    // Columns of `table` in their order; DISP_E_BADINDEX for no such table.
    HRESULT columns(const std::u16string& table, std::vector<SqliteColumnSchema>& columns,
        const SqliteSchemaLimits& limits = {}) const;
    // The result columns of `command`, one SELECT without parameters:
    // E_INVALIDARG (with the reason in `failure`) for anything else. A
    // computed column takes the type of its first value: a number REAL, a
    // blob BLOB, anything else (and no rows) TEXT.
    HRESULT commandColumns(const std::u16string& command, std::vector<SqliteColumnSchema>& columns,
        std::u16string& failure, const SqliteSchemaLimits& limits = {}) const;
    // A key naming no column of the other table points at its primary key.
    HRESULT foreignKeys(const std::u16string& table, std::vector<SqliteForeignKey>& keys,
        const SqliteSchemaLimits& limits = {}) const;

private:
    SqliteDatabase(sqlite3* handle, std::u16string path) : m_handle(handle), m_path(std::move(path)) {}
    // The first primary-key column of `table`, empty when it has none.
    std::u16string primaryKeyColumn(const std::u16string& table) const;

    sqlite3* m_handle;
    std::u16string m_path;
};
