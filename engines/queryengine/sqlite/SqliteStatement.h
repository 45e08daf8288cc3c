#pragma once
// One prepared SQLite statement, finalised with its owner.
#include "platform/base/HResult.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // E_FAIL when SQLite refuses the text (its message stays on `database`).
    HRESULT prepare(sqlite3* database, const std::u16string& sql);
    HRESULT bindText(int index, const std::u16string& text);
    // The next row: `row` false at the end. E_ABORT when interrupted.
    HRESULT step(bool& row);
    // Column `column` of the current row as text; E_OUTOFMEMORY for one
    // longer than `maxUnits`.
    HRESULT text(int column, size_t maxUnits, std::u16string& text) const;
    HRESULT reset();

    sqlite3_stmt* handle() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// The HRESULT of a SQLite result code.
HRESULT SqliteResultToHResult(int result);
