#pragma once
// One open SQLite database file, the lmdb_sqlite driver's database, and
// what its schema says: its tables and views, their columns and their
// foreign keys. Schema text comes from the file, so every read is bounded
// by SqliteSchemaLimits.
#include "engines/queryengine/common/QEDriver.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "engines/queryengine/common/QEPassedOverNames.h"
#include "platform/base/HResult.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SqliteStatement;
struct sqlite3;

struct SqliteSchemaLimits {
    size_t maxTables = 10000;
    size_t maxColumns = 2000;
    size_t maxForeignKeys = 2000;
    // Columns of a table's primary key and indexes, counted once per index.
    size_t maxIndexColumns = 2000;
    // Units of a table, column or type name. A longer one is passed over,
    // so that the rest of the schema stays usable.
    size_t maxNameUnits = 1024;
};

struct SqliteColumnSchema {
    std::u16string name;
    std::u16string declaredType;
};

// `name` for a message: a long one cut after 64 units, with its length.
std::u16string ShownSqliteName(std::u16string_view name);

// `path` as the file name SQLite opens, UTF-8: never read as a URI.
std::string PlainSqliteFileName(const std::u16string& path);
// Why `path` is refused as a database: it reads as a "file:" URI and no
// file of that name is there, so that a user who meant the URI's file is
// told to give its path. Empty for any other path.
std::u16string SqliteUriRefusal(const std::u16string& path);

class SqliteDatabase final : public QEDriverDatabase {
public:
    // Opens the file at `path` (UTF-8 on disk), read-only unless `writable`;
    // the file must exist. The connection is defensive from the start
    // (SqliteStatementGuard.h): even a writable one runs only reads.
    // E_INVALIDARG for an empty path, QE_E_LOGON_REQUIRED when the file
    // cannot be opened as a database (with SQLite's text), is no regular
    // file (a FIFO or a device, refused without waiting) or is a "file:"
    // URI (SqliteUriRefusal), each with the path named; E_FAIL when the
    // connection cannot be made defensive.
    static HRESULT open(const std::u16string& path, bool writable, std::shared_ptr<SqliteDatabase>& database,
        std::u16string& failure, const SqliteSchemaLimits& limits = {});
    // A new empty database in memory, writable: the home of a caller's
    // data object, which makes it defensive once it has written the rows.
    // E_OUTOFMEMORY (with SQLite's text) when it cannot be had.
    static HRESULT createInMemory(std::shared_ptr<SqliteDatabase>& database, std::u16string& failure);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return m_handle; }
    const std::u16string& path() const { return m_path; }
    const char16_t* source() const override { return SqliteDriverBaseName; }
    // SQLite's text of the last failure on this database.
    std::u16string lastError() const override;
    // In double quotes, inner ones doubled.
    std::u16string quoteIdentifier(const std::u16string& name) const override;

    // Tables and views by name, SQLite's own tables left out.
    HRESULT catalogTables(std::vector<QECatalogTable>& tables) const override;
    std::u16string catalogNotice() const override;
    // Each column's type follows from its declared type (ColumnTypeOf).
    HRESULT columns(const std::u16string& table, std::vector<QEColumnSchema>& columns) const override;
    // The columns as SQLite declares them.
    HRESULT declaredColumns(const std::u16string& table, std::vector<SqliteColumnSchema>& columns) const;
    // One SELECT without parameters. A computed column takes the type of
    // its first value: a number REAL, a blob BLOB, anything else (and no
    // rows) TEXT. E_ACCESSDENIED for a command the engine refuses to run:
    // more than one statement, one that is not a query or has parameters,
    // one ending inside a comment, or one the authorizer refuses;
    // E_INVALIDARG for one SQLite cannot prepare here; E_ABORT for one
    // whose first row takes longer than the statement time-out.
    HRESULT commandColumns(const std::u16string& command, std::vector<QEColumnSchema>& columns,
        std::u16string& failure) const override;
    HRESULT foreignKeys(const std::u16string& table, std::vector<QEForeignKey>& keys) const override;
    // The primary key's columns (of a rowid alias too, which has no index)
    // and those of the table's indexes; a column of an expression is none.
    HRESULT columnKeys(const std::u16string& table, std::vector<QEColumnKey>& keys) const override;
    HRESULT prepare(const std::u16string& sql, std::unique_ptr<QEDriverStatement>& statement,
        std::u16string& failure) override;

private:
    SqliteDatabase(sqlite3* handle, std::u16string path, const SqliteSchemaLimits& limits)
        : m_handle(handle), m_path(std::move(path)), m_limits(limits)
    {
    }
    // The first primary-key column of `table`, empty when it has none.
    std::u16string primaryKeyColumn(const std::u16string& table) const;
    // The name in `column` of the row `statement` is on; false, with the
    // catalog notice naming it ("The `kind` name`where`"), when it is
    // longer than the limit.
    bool readName(const SqliteStatement& statement, int column, const std::u16string& kind,
        const std::u16string& where, std::u16string& name) const;

    sqlite3* m_handle;
    std::u16string m_path;
    SqliteSchemaLimits m_limits;
    // What the last catalog read passed over.
    mutable QEPassedOverNames m_passedOver;
};
