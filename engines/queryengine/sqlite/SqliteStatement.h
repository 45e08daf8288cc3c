#pragma once
// One prepared SQLite statement, finalised with its owner: the statement
// of the engine's queries as a driver statement, and the reads of the
// schema.
#include "engines/queryengine/common/QEDriver.h"
#include "platform/base/HResult.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement final : public QEDriverStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Through PrepareOneSqliteStatement; lastError says why it failed.
    HRESULT prepare(sqlite3* database, const std::u16string& sql);
    HRESULT bindText(int index, const std::u16string& text);
    // Through BindBuffer.
    HRESULT bind(int index, LONG valueType, const void* buffer, LONG length) override;
    // The next row: `row` false at the end. E_ABORT when interrupted.
    HRESULT step(bool& row) override;
    // Through ReadColumn.
    HRESULT read(int column, LONG valueType, VARIANT* value) override;
    // Column `column` of the current row as text; E_OUTOFMEMORY for one
    // longer than `maxUnits`.
    HRESULT text(int column, size_t maxUnits, std::u16string& text) const;
    HRESULT reset() override;
    // SQLite answers on the caller's thread: a reset is all there is to stop.
    void cancel() override;
    std::u16string lastError() const override;

    sqlite3_stmt* handle() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
    std::u16string m_failure;
};

// The HRESULT of a SQLite result code: E_ACCESSDENIED for SQLITE_AUTH,
// most of what the connection's guard refuses (SqliteStatementGuard.h).
HRESULT SqliteResultToHResult(int result);

// Prepares the one statement `sql` holds into `statement` (null on
// failure). E_ACCESSDENIED when the connection's guard refuses what it
// does, or when anything but white space and semicolons follows it, a
// comment included; E_FAIL when it holds none; else SqliteResultToHResult
// of SQLite's answer. `failure` says why.
HRESULT PrepareOneSqliteStatement(sqlite3* database, const std::u16string& sql, sqlite3_stmt*& statement,
    std::u16string& failure);
