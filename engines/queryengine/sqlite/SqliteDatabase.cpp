/*
 * Opens SQLite files and in-memory databases, and reads tables, columns, keys and the shape of a
 * command out of them for the engine. The two factory functions load the library, then hand the
 * open handle to a SqliteDatabase, which every later read goes through and whose destructor closes
 * it. Catalog reads step a statement row by row under the limits in m_limits. Names that are too
 * long go into m_passedOver, which each catalog read clears at its start, so catalogNotice() has
 * to be asked for before the next read.
 */
#include "engines/queryengine/sqlite/SqliteDatabase.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteLibrary.h"
#include "engines/queryengine/sqlite/SqliteStatementGuard.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "engines/queryengine/sqlite/SqliteStatement.h"
#include "engines/queryengine/sqlite/SqliteValues.h"
#include "platform/base/AsciiText.h"
#include "platform/base/RegularFiles.h"
#include "platform/base/Utf.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <string_view>

std::u16string ShownSqliteName(std::u16string_view name)
{
    return ShownCatalogName(name);
}

namespace {

constexpr const char16_t* MissingSqliteLibrary = u"The SQLite library (libsqlite3.so.0) cannot be opened.";

} // namespace

// The prefix makes the name an ordinary relative path to the same file: "file:a.db" becomes
// "./file:a.db", and "FILE:a.db" is treated alike because the test ignores ASCII case. Other names
// pass through unchanged.
std::string PlainSqliteFileName(const std::u16string& path)
{
    std::string name = ToUtf8(path);
    // This SQLite reads a name starting "file:" as a URI whose query sets
    // the open's mode, cache and file system: a report's path may not.
    if (StartsWithAsciiNoCase(name, "file:"))
        name.insert(0, "./");
    return name;
}

std::u16string SqliteUriRefusal(const std::u16string& path)
{
    const std::string name = ToUtf8(path);
    if (!StartsWithAsciiNoCase(name, "file:"))
        return {};
    // A file that has such a name is opened as it is.
    struct stat info = {};
    // The test uses the prefixed name, the one that would be opened, so a file literally called
    // "file:a.db" in the current directory is accepted and only a name with nothing behind it is
    // refused.
    if (::stat(PlainSqliteFileName(path).c_str(), &info) == 0)
        return {};
    return u"a file: URI is not taken as a database path; give the file's path";
}

HRESULT SqliteDatabase::open(const std::u16string& path, bool writable, std::shared_ptr<SqliteDatabase>& database,
    std::u16string& failure, const SqliteSchemaLimits& limits)
{
    // Whatever the caller's pointer held is let go first, so after a failure it is null and never
    // the earlier database.
    database.reset();
    if (path.empty()) {
        failure = u"No database file was named.";
        return E_INVALIDARG;
    }
    if (!LoadSqliteLibrary()) {
        failure = MissingSqliteLibrary;
        return E_FAIL;
    }
    if (const std::u16string refusal = SqliteUriRefusal(path); !refusal.empty()) {
        failure = path + u": " + refusal + u".";
        return QE_E_LOGON_REQUIRED;
    }
    const std::string fileName = PlainSqliteFileName(path);
    // SQLite's own open would wait on a FIFO for a writer, and read a device.
    const char* kind = nullptr;
    // Only a path that exists as something other than a regular file stops here. A missing file
    // goes on to SQLite's open, which fails and supplies the text.
    if (CheckRegularFile(fileName.c_str(), kind) == EINVAL && kind) {
        failure = path + u" is " + FromUtf8(kind) + u", not a database file.";
        return QE_E_LOGON_REQUIRED;
    }
    sqlite3* handle = nullptr;
    // There is no SQLITE_OPEN_CREATE, so a mistyped path is an error and not a new empty file,
    // even when writable. With NOMUTEX SQLite does not lock the connection itself: two threads
    // must not use it at the same time.
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    int result = Sqlite().sqlite3_open_v2(fileName.c_str(), &handle, flags, nullptr);
    // The guard goes on before the schema is read, so no statement runs on a file's connection
    // without it. If it fails, the handle is closed here because no SqliteDatabase owns it yet.
    if (result == SQLITE_OK && FAILED(GuardSqliteStatements(handle, failure))) {
        Sqlite().sqlite3_close(handle);
        return E_FAIL;
    }
    // Opening is lazy: reading the schema is what tells a database apart.
    if (result == SQLITE_OK)
        result = Sqlite().sqlite3_exec(handle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    // Both a failed open and a failed schema read arrive here. A text file, for example, opens
    // without error and fails only at the SELECT. The message has to be copied before the close,
    // as it belongs to the handle, which is null when SQLite had no memory to make one; closing
    // null does nothing.
    if (result != SQLITE_OK) {
        // SQLite's text does not say which file it could not take.
        failure = handle ? path + u": " + FromUtf8(Sqlite().sqlite3_errmsg(handle)) : u"Out of memory.";
        Sqlite().sqlite3_close(handle);
        return result == SQLITE_NOMEM ? E_OUTOFMEMORY : QE_E_LOGON_REQUIRED;
    }
    // From here the object owns the handle and closes it when the last shared_ptr goes.
    database.reset(new SqliteDatabase(handle, path, limits));
    return S_OK;
}

// Each call gives a separate database, which disappears when its handle is closed. Its path is
// empty and its limits are the defaults. No statement guard is set here, since the rows still have
// to be written.
HRESULT SqliteDatabase::createInMemory(std::shared_ptr<SqliteDatabase>& database, std::u16string& failure)
{
    database.reset();
    if (!LoadSqliteLibrary()) {
        failure = MissingSqliteLibrary;
        return E_FAIL;
    }
    sqlite3* handle = nullptr;
    const int result =
        Sqlite().sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        failure = handle ? FromUtf8(Sqlite().sqlite3_errmsg(handle)) : u"Out of memory.";
        Sqlite().sqlite3_close(handle);
        return E_OUTOFMEMORY;
    }
    database.reset(new SqliteDatabase(handle, std::u16string(), SqliteSchemaLimits{}));
    return S_OK;
}

SqliteDatabase::~SqliteDatabase()
{
    // Statements prepared on this handle must be finalized before this runs: sqlite3_close refuses
    // with SQLITE_BUSY while one remains.
    Sqlite().sqlite3_close(m_handle);
}

std::u16string SqliteDatabase::lastError() const
{
    return FromUtf8(Sqlite().sqlite3_errmsg(m_handle));
}

std::u16string SqliteDatabase::quoteIdentifier(const std::u16string& name) const
{
    return QuoteSqliteIdentifier(name);
}

HRESULT SqliteDatabase::prepare(const std::u16string& sql, std::unique_ptr<QEDriverStatement>& statement,
    std::u16string& failure)
{
    auto made = std::make_unique<SqliteStatement>();
    // The error text is taken from the statement object before it is destroyed on return. The
    // caller's `statement` is replaced only on success.
    if (const HRESULT result = made->prepare(m_handle, sql); FAILED(result)) {
        failure = made->lastError();
        return result;
    }
    statement = std::move(made);
    return S_OK;
}

std::u16string SqliteDatabase::catalogNotice() const
{
    return m_passedOver.notice(m_limits.maxNameUnits);
}

bool SqliteDatabase::readName(const SqliteStatement& statement, int column, const std::u16string& kind,
    const std::u16string& where, std::u16string& name) const
{
    if (SUCCEEDED(statement.text(column, m_limits.maxNameUnits, name)))
        return true;
    // The value is fetched again without the limit, only to show it in the notice. The text call
    // must come before the byte count, because it converts the value to UTF-16 and the count then
    // refers to that form: 2100 bytes are 1050 units, over the default limit of 1024.
    sqlite3_stmt* handle = statement.handle();
    const auto* units = static_cast<const char16_t*>(Sqlite().sqlite3_column_text16(handle, column));
    const auto count = static_cast<size_t>(Sqlite().sqlite3_column_bytes16(handle, column)) / sizeof(char16_t);
    const std::u16string_view read(units ? units : u"", units ? count : 0);
    m_passedOver.note(u"The " + kind + u" " + ShownSqliteName(read) + where);
    return false;
}

HRESULT SqliteDatabase::catalogTables(std::vector<QECatalogTable>& tables) const
{
    const SqliteSchemaLimits& limits = m_limits;
    tables.clear();
    m_passedOver.clear();
    SqliteStatement statement;
    // The underscore is escaped because LIKE takes a bare one as any character: "sqlite_sequence"
    // is left out, while a user's "sqliteXdata" stays.
    HRESULT result = statement.prepare(m_handle,
        u"SELECT name, type = 'view' FROM sqlite_schema WHERE type IN ('table', 'view') "
        u"AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    bool row = false;
    while (SUCCEEDED(result) && SUCCEEDED(result = statement.step(row)) && row) {
        // Checked before the row is added: with the default limit 10000 tables are accepted and
        // one more row ends the read with E_OUTOFMEMORY, leaving the tables read so far in the
        // list. Names passed over do not count.
        if (tables.size() >= limits.maxTables)
            return E_OUTOFMEMORY;
        QECatalogTable table;
        if (!readName(statement, 0, u"table name", {}, table.name))
            continue;
        if (Sqlite().sqlite3_column_int64(statement.handle(), 1) != 0)
            table.kind = QECatalogTable::View;
        tables.push_back(std::move(table));
    }
    return result;
}

HRESULT SqliteDatabase::columns(const std::u16string& table, std::vector<QEColumnSchema>& columns) const
{
    columns.clear();
    std::vector<SqliteColumnSchema> declared;
    // Works on what declaredColumns kept, so a column passed over there is missing here too, and
    // the notice it left still applies.
    if (const HRESULT result = declaredColumns(table, declared); FAILED(result))
        return result;
    for (const SqliteColumnSchema& column : declared) {
        const sqlitequeryengine::ColumnType type = sqlitequeryengine::ColumnTypeOf(column.declaredType);
        columns.push_back({column.name, type.valueType, type.length});
    }
    return S_OK;
}

HRESULT SqliteDatabase::declaredColumns(const std::u16string& table, std::vector<SqliteColumnSchema>& columns) const
{
    const SqliteSchemaLimits& limits = m_limits;
    columns.clear();
    m_passedOver.clear();
    SqliteStatement statement;
    HRESULT result = statement.prepare(m_handle, u"SELECT name, type FROM pragma_table_info(?1) ORDER BY cid");
    if (SUCCEEDED(result))
        result = statement.bindText(1, table);
    bool row = false;
    while (SUCCEEDED(result) && SUCCEEDED(result = statement.step(row)) && row) {
        if (columns.size() >= limits.maxColumns)
            return E_OUTOFMEMORY;
        SqliteColumnSchema column;
        const std::u16string where = u" in the table " + ShownSqliteName(table);
        // The type is read only once the name is known, because its notice names the column. If
        // either is too long, the whole column is left out.
        if (readName(statement, 0, u"column name", where, column.name)
            && readName(statement, 1, u"type", u" of the column " + ShownSqliteName(column.name) + where,
                column.declaredType))
            columns.push_back(std::move(column));
    }
    if (SUCCEEDED(result) && columns.empty())
        return DISP_E_BADINDEX;
    return result;
}

std::u16string SqliteDatabase::primaryKeyColumn(const std::u16string& table) const
{
    // In table_info, pk is the column's place in the key, counted from 1, and 0 outside it: for
    // PRIMARY KEY (b, a) this returns b. A failure also gives an empty name, and nothing is added
    // to the notice, so foreignKeys can call this during its own read.
    SqliteStatement statement;
    std::u16string name;
    bool row = false;
    if (SUCCEEDED(statement.prepare(m_handle, u"SELECT name FROM pragma_table_info(?1) WHERE pk = 1"))
        && SUCCEEDED(statement.bindText(1, table)) && SUCCEEDED(statement.step(row)) && row
        && SUCCEEDED(statement.text(0, SqliteSchemaLimits{}.maxNameUnits, name)))
        return name;
    return {};
}

HRESULT SqliteDatabase::foreignKeys(const std::u16string& table, std::vector<QEForeignKey>& keys) const
{
    const SqliteSchemaLimits& limits = m_limits;
    keys.clear();
    m_passedOver.clear();
    SqliteStatement statement;
    // One row comes back for each column of a key, so a key over two columns makes two entries;
    // ordering by id and seq keeps them together and in key order.
    HRESULT result =
        statement.prepare(m_handle, u"SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?1) ORDER BY id, seq");
    if (SUCCEEDED(result))
        result = statement.bindText(1, table);
    bool row = false;
    while (SUCCEEDED(result) && SUCCEEDED(result = statement.step(row)) && row) {
        if (keys.size() >= limits.maxForeignKeys)
            return E_OUTOFMEMORY;
        QEForeignKey key;
        const std::u16string where = u" in a foreign key of the table " + ShownSqliteName(table);
        if (!readName(statement, 0, u"name", where, key.fromColumn)
            || !readName(statement, 1, u"name", where, key.toTable)
            || !readName(statement, 2, u"name", where, key.toColumn))
            continue;
        // A key declared as REFERENCES customers, with no column named, has no "to" name. If
        // customers has the primary key id, toColumn becomes id.
        if (key.toColumn.empty())
            key.toColumn = primaryKeyColumn(key.toTable);
        keys.push_back(std::move(key));
    }
    return result;
}

HRESULT SqliteDatabase::columnKeys(const std::u16string& table, std::vector<QEColumnKey>& keys) const
{
    keys.clear();
    m_passedOver.clear();
    // The table's name is bound, never written into the SQL; an index's
    // name goes from one pragma to the next inside the statement.
    SqliteStatement statement;
    // The second column ranks the key: 3 for a primary-key column, 2 for the only column of a
    // unique index, 1 for any other indexed column. UNIQUE (a) gives a 2, while UNIQUE (a, b)
    // gives both 1, since neither is unique alone. An expression in an index has a null name and
    // is filtered out.
    HRESULT result = statement.prepare(m_handle,
        u"SELECT name, 3 FROM pragma_table_info(?1) WHERE pk > 0 "
        u"UNION ALL SELECT info.name, CASE WHEN list.\"unique\" AND "
        u"(SELECT count(*) FROM pragma_index_info(list.name)) = 1 THEN 2 ELSE 1 END "
        u"FROM pragma_index_list(?1) AS list, pragma_index_info(list.name) AS info WHERE info.name IS NOT NULL");
    if (SUCCEEDED(result))
        result = statement.bindText(1, table);
    const std::u16string where = u" in an index of the table " + ShownSqliteName(table);
    bool row = false;
    // The limit counts rows read, not keys kept, so a column in three indexes counts three times.
    // The rank is read as one character of text, and '3' minus '0' gives 3.
    for (size_t read = 0; SUCCEEDED(result) && SUCCEEDED(result = statement.step(row)) && row; ++read) {
        if (read >= m_limits.maxIndexColumns)
            return E_OUTOFMEMORY;
        std::u16string column;
        std::u16string mark;
        if (readName(statement, 0, u"column name", where, column) && SUCCEEDED(statement.text(1, 1, mark))
            && mark.size() == 1)
            MarkColumnKey(keys, column, mark[0] - u'0');
    }
    return result;
}

HRESULT SqliteDatabase::commandColumns(const std::u16string& command, std::vector<QEColumnSchema>& columns,
    std::u16string& failure) const
{
    const SqliteSchemaLimits& limits = m_limits;
    columns.clear();
    failure.clear();
    SqliteStatement prepared;
    if (const HRESULT result = prepared.prepare(m_handle, command); FAILED(result)) {
        // A plain E_FAIL means SQLite could not prepare the text, so it is reported as a bad
        // argument; more specific results go through unchanged.
        failure = prepared.lastError();
        return result == E_FAIL ? E_INVALIDARG : result;
    }
    sqlite3_stmt* statement = prepared.handle();
    // The engine's queries put a command in parentheses: one that ends in a
    // comment would take in the query's text after it, up to where the
    // text of another command there ends the comment.
    const std::u16string ended = command + u";";
    // Refusal is the starting result, and the branches that set only a text keep it. The appended
    // semicolon shows an open comment: in "SELECT 1 -- x;" it is part of the comment, so the text
    // does not count as complete. Being read-only is not enough for a query, as BEGIN is read-only
    // too, hence the test for columns.
    HRESULT result = E_ACCESSDENIED;
    if (Sqlite().sqlite3_complete16(ended.c_str()) != 1) {
        failure = u"The command ends inside a comment.";
    } else if (!Sqlite().sqlite3_stmt_readonly(statement) || Sqlite().sqlite3_column_count(statement) == 0) {
        failure = u"The command is not a query.";
    } else if (Sqlite().sqlite3_bind_parameter_count(statement) != 0) {
        failure = u"The command has parameters, which this engine does not take yet.";
    } else if (static_cast<size_t>(Sqlite().sqlite3_column_count(statement)) > limits.maxColumns) {
        failure = u"The command has too many columns.";
        result = E_INVALIDARG;
    } else {
        result = S_OK;
    }
    // A computed column has no declared type: its first value tells one.
    bool firstRow = false;
    // The command is stepped at most once, and not at all when every column has a declared type.
    // In SELECT a, 1+1, 'x' with a declared, the step happens at 1+1, which becomes REAL, and 'x'
    // reads the same row and becomes TEXT.
    bool stepped = false;
    for (int column = 0; SUCCEEDED(result) && column < Sqlite().sqlite3_column_count(statement); ++column) {
        const auto* name = static_cast<const char16_t*>(Sqlite().sqlite3_column_name16(statement, column));
        const auto* type = static_cast<const char16_t*>(Sqlite().sqlite3_column_decltype16(statement, column));
        // Copied before the step below: the first step may prepare the statement anew, which makes
        // SQLite's name pointers invalid.
        SqliteColumnSchema schema{name ? name : u"", type ? type : u""};
        if (!type && !stepped) {
            // Through the statement, so that a command without end is
            // stopped by the time-out.
            stepped = true;
            if (prepared.step(firstRow) == E_ABORT) {
                failure = prepared.lastError();
                result = E_ABORT;
                break;
            }
        }
        if (!type) {
            // Without a row there is no value to ask about, so TEXT is assumed; a null first value
            // ends as TEXT too.
            const int stored = firstRow ? Sqlite().sqlite3_column_type(statement, column) : SQLITE_TEXT;
            schema.declaredType = stored == SQLITE_INTEGER || stored == SQLITE_FLOAT ? u"REAL"
                : stored == SQLITE_BLOB                                           ? u"BLOB"
                                                                                  : u"TEXT";
        }
        // Unlike in the catalog reads, one name that is too long rejects the whole command.
        // Columns added before it stay in the list, so callers must go by the result.
        if (schema.name.size() > limits.maxNameUnits || schema.declaredType.size() > limits.maxNameUnits) {
            failure = u"A column name of the command is too long.";
            result = E_INVALIDARG;
            break;
        }
        const sqlitequeryengine::ColumnType columnType = sqlitequeryengine::ColumnTypeOf(schema.declaredType);
        columns.push_back({std::move(schema.name), columnType.valueType, columnType.length});
    }
    return result;
}
