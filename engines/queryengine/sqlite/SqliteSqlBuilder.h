#pragma once
// Turns what a query holds into one SELECT in the dialect of its
// connection's driver: the result fields as its columns, the tables they
// and the links name joined by the links in the order the query holds them
// (from the first link's from-table on), the conditions and bound values
// and the selection terms as its WHERE, group fields and then sort fields
// as its ORDER BY. Every
// identifier is quoted with the driver's quote and every value is a
// parameter marker of the driver ("?n" for SQLite, "?" for ODBC), never
// part of the text.
#include "engines/queryengine/common/QESqlDialect.h"
#include "platform/base/HResult.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct IDispatch;
class QEBoundValue;
class SqliteConnection;
class SqliteQueryParameters;
class SqliteTable;

// The clause texts a caller gives in place of the query's own
// (QueryOptionFromClause and the others); none: the query's own.
struct SqliteClauseTexts {
    std::optional<std::u16string> from;
    std::optional<std::u16string> where;
    std::optional<std::u16string> orderBy;
};

struct SqliteQueryParts {
    std::vector<IDispatch*> resultFields;
    std::vector<IDispatch*> groupFields;
    std::vector<IDispatch*> sortFields;
    // One flag for each sort field: whether it sorts descending.
    std::vector<bool> sortDescending;
    std::vector<IDispatch*> links;
    std::vector<IDispatch*> conditions;
    // The restrictions: those that are selection terms (IQESelection) join
    // the WHERE, each a term of its own; others are not the SQL's.
    std::vector<IDispatch*> selections;
    std::vector<QEBoundValue*> boundValues;
    bool distinct = false;
    // Values given for command tables' parameters; none: the tables' own.
    const SqliteQueryParameters* parameters = nullptr;
    SqliteClauseTexts clauses;
};

struct SqliteQueryText {
    std::u16string sql;
    // The value of the n-th parameter marker is bindings[n - 1].
    std::vector<ComPtr<QEBoundValue>> bindings;
    // The value type of each result column.
    std::vector<int32_t> resultTypes;
    // Where the tables are; the one connection of every field.
    ComPtr<SqliteConnection> connection;
};

// E_INVALIDARG (with `failure` saying why) for a query without result
// fields, a field or link that is not of this engine, fields of two
// connections, one alias for two tables, an unknown comparison, or an
// expression field or a clause text given in place of the query's own that
// cannot stand inside the statement (QESqlTextChecks.h).
HRESULT BuildSqliteQuery(const SqliteQueryParts& parts, SqliteQueryText& text, std::u16string& failure);

// The SQL of `text` with each parameter marker replaced by its bound
// value written as a literal of the statement (numbers as they are, texts,
// dates and times quoted, blobs as X'..'), for a reader to run by hand;
// the engine itself always binds.
std::u16string SqlWithLiteralValues(const SqliteQueryText& text);

// `name` as a SQLite identifier: in double quotes, inner ones doubled.
std::u16string QuoteSqliteIdentifier(const std::u16string& name);

// The dialect of the open database of `connection`; while it is not
// connected, SQLite's, or the standard one for an ODBC source.
QESqlDialect SqliteConnectionDialect(SqliteConnection& connection);

// The one-column SELECT that computes the SQL expression `expression` over
// `tables`, each under its alias, as the query of an expression field
// would: "SELECT (expression) FROM source AS alias, ...", quoted in the
// dialect of their connection. E_INVALIDARG (with `failure` saying why)
// for no tables, tables of two connections, one alias for two tables or an
// expression that cannot stand inside the statement (QESqlTextChecks.h).
HRESULT BuildSqliteExpressionDescription(const std::u16string& expression, const std::vector<SqliteTable*>& tables,
    SqliteQueryText& text, std::u16string& failure);
