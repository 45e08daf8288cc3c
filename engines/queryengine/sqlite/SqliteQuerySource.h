#pragma once
// What a connection of the query-file driver (lmdb_query.dll) or the
// dictionary driver (lmdb_dictionary.dll) adds to a SQLite connection: its
// query file or dictionary (SqliteQueryFile.h) gives the database it
// opens and the tables it offers. A query file's text, once read, is the
// connection's stored query and travels with it; a dictionary is read
// from its file on every use.
#include "platform/com/Variant.h"

#include <string>

class SqliteConnection;
struct IQECollection;

namespace SqliteLogonNames {
// The path of a query-file connection's file.
inline constexpr const char16_t* QueryFile = u"Lumora SQL Query";
// The file of a query or dictionary connection (for a query file, when
// QueryFile is not given).
inline constexpr const char16_t* DataFile = u"Data File";
// The text of the query file the connection last took.
inline constexpr const char16_t* StoredQuery = u"Stored Query";
// The driver a connection of the other drivers was given.
inline constexpr const char16_t* SourceDriver = u"Query Engine Driver";
} // namespace SqliteLogonNames

enum class SqliteSourceKind { Database, QueryFile, Dictionary };

// Whether `name` is one of the engine's own hidden settings (StoredQuery,
// SourceDriver), ignoring case.
bool IsSqliteSourceSetting(const std::u16string& name);

// The kind of `driverName` (ignoring case); false for a name of no driver
// of this engine.
bool SqliteSourceKindOfDriver(const std::u16string& driverName, SqliteSourceKind& kind);
const char16_t* SqliteDriverNameOf(SqliteSourceKind kind);

// Before connecting: reads the query file or dictionary and makes its
// database the connection's "Database" (a relative path is taken from the
// file's folder) and its "Read Only" the file's (read-only unless it says
// otherwise). QE_E_LOGON_REQUIRED, with the reason as error information,
// when there is no file, it cannot be read or it breaks the format;
// QE_E_FILE_NOT_ALLOWED when the file or its database lies where the
// application's rule (QENamedFileRule.h) keeps the engine from opening it.
[[nodiscard]] HRESULT PrepareSqliteQuerySource(SqliteConnection& connection);
// The tables the query file (one command table under the query's name, or
// "Query") or dictionary (one command table per dictionary table, its
// columns renamed) offers; the connection must be connected.
[[nodiscard]] HRESULT SqliteQuerySourceTables(SqliteConnection& connection, IQECollection** tables);
// The stored query as VT_ARRAY|VT_UI1 (its UTF-16 units and a terminating
// zero), VT_EMPTY when there is none.
[[nodiscard]] HRESULT GetSqliteStoredQuery(const SqliteConnection& connection, VARIANT* object);
// Takes the text in `object` (as GetSqliteStoredQuery gives it) as the
// stored query, or VT_EMPTY to drop it. E_INVALIDARG, with the reason,
// for bytes that are no query file of the format or a text longer than a
// session keeps.
[[nodiscard]] HRESULT SetSqliteStoredQuery(SqliteConnection& connection, const VARIANT& object);
