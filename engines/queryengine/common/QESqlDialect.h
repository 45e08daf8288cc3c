#pragma once
// The SQL dialects the engine tells apart: how a database quotes its
// literals and names and writes its comments. A driver database says its
// own (QEDriverDatabase::dialect); a connection gives it by name as its
// "SQL Dialect" capability, so that the report's layers read an SQL
// expression as the database will.
#include <cstdint>
#include <string_view>

enum class QESqlDialect : int32_t {
    // A source whose SQL the engine does not know: read with the standard's
    // literals, names and comments, and a check passes only text that every
    // dialect below reads alike.
    Standard,
    Sqlite,
    PostgreSql,
};

// The dialect's name: "SQL", "SQLite" or "PostgreSQL".
const char16_t* QESqlDialectName(QESqlDialect dialect);
// The dialect named `name` (in any case); false, `dialect` left as it
// was, for another name.
bool QESqlDialectFromName(std::u16string_view name, QESqlDialect& dialect);
