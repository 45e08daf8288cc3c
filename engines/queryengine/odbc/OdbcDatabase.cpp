/*
 * Reads the catalog of an ODBC data source and prepares SQL against it over one connection. open
 * connects, then asks the source for its identifier quote, pattern escape and dialect, on which
 * later quoting, catalog searches and statement checks rest. The catalog methods call ODBC catalog
 * functions on statement handles of their own and fetch row by row through catalogText, readName
 * and catalogNumber. Names too long for the engine are gathered in m_passedOver, which
 * catalogNotice turns into text, so the notice has to be asked for before the next catalog read.
 */
#include "engines/queryengine/odbc/OdbcDatabase.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QESqlTextChecks.h"
#include "engines/queryengine/odbc/OdbcHandles.h"
#include "engines/queryengine/odbc/OdbcStatement.h"
#include "engines/queryengine/odbc/OdbcValues.h"

#include <algorithm>

namespace {

// Catalog answers come from the source: every read is bounded.
constexpr size_t MaxCatalogRows = 10000;
// Counted in UTF-16 units without the terminator, so buffers are one unit longer. commandColumns
// passes that size as a SQLSMALLINT, so the limit has to stay below 32767.
constexpr size_t MaxNameUnits = 1024;

// Text column `column` of the current catalog row, whole; empty for null.
// False when it is longer than MaxNameUnits, which no name of the engine
// may be (a cut one would name nothing the source has), with its start in
// `name` and its length in `units` (0 when the driver cannot tell it).
bool catalogText(SQLHSTMT statement, SQLUSMALLINT column, std::u16string& name, size_t& units)
{
    name.clear();
    units = 0;
    SQLWCHAR text[MaxNameUnits + 1] = {};
    SQLLEN indicator = 0;
    const SQLRETURN result = Odbc().SQLGetData(statement, column, SQL_C_WCHAR, text, sizeof text, &indicator);
    // A failed read is treated like a null: the name stays empty and the result is true, so
    // callers that need a name test for empty themselves.
    if (!OdbcSucceeded(result) || indicator == SQL_NULL_DATA)
        return true;
    if (indicator == SQL_NO_TOTAL) {
        name = reinterpret_cast<const char16_t*>(text);
        // Told no length, a text cut to the buffer says only so.
        return result == SQL_SUCCESS;
    }
    // The indicator counts bytes of the whole value, even when the buffer took only part of it.
    // With 2060 bytes, units is 1030, the first 1024 are kept and the result is false; with 2048
    // bytes the name just fits.
    units = static_cast<size_t>(indicator) / sizeof(SQLWCHAR);
    name.assign(reinterpret_cast<const char16_t*>(text), std::min<size_t>(units, MaxNameUnits));
    return units <= MaxNameUnits;
}

// For values that need no notice: a text that is too long comes back empty, the same as null, and
// nothing is added to the passed-over names.
std::u16string catalogText(SQLHSTMT statement, SQLUSMALLINT column)
{
    std::u16string name;
    size_t units = 0;
    return catalogText(statement, column, name, units) ? name : std::u16string();
}

// The name in `column` of the row `statement` is on; false, noted in
// `passedOver` ("The `kind` NAME`where`"), when it is too long.
bool readName(SQLHSTMT statement, SQLUSMALLINT column, const std::u16string& kind, const std::u16string& where,
    QEPassedOverNames& passedOver, std::u16string& name)
{
    size_t units = 0;
    if (catalogText(statement, column, name, units))
        return true;
    // Here `name` holds only the start of the long name, good enough for the notice but not for a
    // lookup, so it is cleared before returning.
    passedOver.note(u"The " + kind + u" " + ShownCatalogNameStart(name, units) + where);
    name.clear();
    return false;
}

// Null and a failed read both give 0, so a caller cannot tell them from a real 0.
int64_t catalogNumber(SQLHSTMT statement, SQLUSMALLINT column)
{
    SQLBIGINT number = 0;
    SQLLEN indicator = 0;
    if (!OdbcSucceeded(Odbc().SQLGetData(statement, column, SQL_C_SBIGINT, &number, sizeof number, &indicator))
        || indicator == SQL_NULL_DATA)
        return 0;
    return number;
}

// Holds up to 63 units and the terminator, enough for the short facts open asks for. A failure
// gives empty text, which open takes as no quote or no escape.
std::u16string infoText(SQLHDBC connection, SQLUSMALLINT what)
{
    SQLWCHAR text[64] = {};
    SQLSMALLINT length = 0;
    if (!OdbcSucceeded(Odbc().SQLGetInfoW(connection, what, text, sizeof text, &length)))
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

} // namespace

OdbcDatabase::OdbcDatabase(std::unique_ptr<OdbcHandles> handles) : m_handles(std::move(handles)) {}

// Defined here because the header only declares OdbcHandles, and unique_ptr needs the complete
// type to delete it.
OdbcDatabase::~OdbcDatabase() = default;

HRESULT OdbcDatabase::open(const std::u16string& text, bool writable, std::shared_ptr<OdbcDatabase>& database,
    std::u16string& failure)
{
    database.reset();
    if (!LoadOdbcLibrary()) {
        failure = u"The ODBC driver manager (libodbc.so.2) cannot be opened.";
        return E_FAIL;
    }
    // Owned from the start, so that each early return below frees whatever handles were already
    // allocated.
    auto handles = std::make_unique<OdbcHandles>();
    // The order is fixed: ODBC wants the version set on the environment before a connection is
    // allocated from it. The || chain stops at the first failure.
    if (!OdbcSucceeded(Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles->environment))
        || !OdbcSucceeded(Odbc().SQLSetEnvAttr(handles->environment, SQL_ATTR_ODBC_VERSION,
            reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(SQL_OV_ODBC3)), 0))
        || !OdbcSucceeded(Odbc().SQLAllocHandle(SQL_HANDLE_DBC, handles->environment, &handles->connection))) {
        failure = u"The ODBC driver manager cannot be started.";
        return E_OUTOFMEMORY;
    }
    (void)Odbc().SQLSetConnectAttrW(handles->connection, SQL_ATTR_LOGIN_TIMEOUT,
        reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(15)), 0);
    (void)Odbc().SQLSetConnectAttrW(handles->connection, SQL_ATTR_ACCESS_MODE,
        reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(writable ? SQL_MODE_READ_WRITE : SQL_MODE_READ_ONLY)), 0);
    // The login timeout (15 seconds) has to be set before the connect call it limits. The results
    // of both attribute calls are ignored, so a driver that refuses one can still be connected to.
    std::u16string connectionText = text;
    SQLSMALLINT length = 0;
    const SQLRETURN result = Odbc().SQLDriverConnectW(handles->connection, nullptr, OdbcText(connectionText),
        static_cast<SQLSMALLINT>(std::min<size_t>(connectionText.size(), 32767)), nullptr, 0, &length,
        SQL_DRIVER_NOPROMPT);
    if (!OdbcSucceeded(result)) {
        std::vector<std::u16string> states;
        failure = OdbcDiagnostic(SQL_HANDLE_DBC, handles->connection, &states);
        if (failure.empty())
            failure = u"The ODBC data source refused the connection.";
        // IM002: no such data source or driver; IM003: the driver cannot be
        // loaded. A driver manager that finds no driver library to load says
        // so with nothing but general warnings (01000): no driver answered.
        bool driverAnswered = false;
        // One state other than 01000 is enough to show that a driver answered: 01000 then 28000
        // gives QE_E_LOGON_REQUIRED, while 01000 alone gives QE_E_DRIVER_MISSING. With no records
        // at all nothing points to a missing driver, so that counts as a refused logon.
        for (const std::u16string& state : states) {
            if (state == u"IM002" || state == u"IM003")
                return QE_E_DRIVER_MISSING;
            driverAnswered = driverAnswered || state != u"01000";
        }
        return driverAnswered || states.empty() ? QE_E_LOGON_REQUIRED : QE_E_DRIVER_MISSING;
    }
    // Set only after a successful connect, since the destructor of OdbcHandles disconnects only
    // when this is true.
    handles->connected = true;
    // The constructor is private, so make_shared cannot reach it.
    database.reset(new OdbcDatabase(std::move(handles)));
    const std::u16string quote = infoText(database->m_handles->connection, SQL_IDENTIFIER_QUOTE_CHAR);
    // ODBC reports a single space when the source has no identifier quote. m_quote must never be
    // empty after this, because quoteIdentifier steps by its length.
    database->m_quote = quote.empty() || quote == u" " ? u"\"" : quote;
    database->m_escape = infoText(database->m_handles->connection, SQL_SEARCH_PATTERN_ESCAPE);
    // A source whose name is none of the dialects' keeps the standard one.
    (void)QESqlDialectFromName(infoText(database->m_handles->connection, SQL_DBMS_NAME), database->m_dialect);
    return S_OK;
}

// Doubles each quote found inside the name, so that the name cannot end its own quoting: with the
// quote \", a\"b becomes \"a\"\"b\".
std::u16string OdbcDatabase::quoteIdentifier(const std::u16string& name) const
{
    std::u16string quoted = m_quote;
    for (size_t at = 0; at < name.size(); ++at) {
        if (name.compare(at, m_quote.size(), m_quote) == 0) {
            quoted += m_quote + m_quote;
            // The loop adds one more, so this moves past the whole quote even when it is longer
            // than one unit. An empty quote would match everywhere and never let the loop advance.
            at += m_quote.size() - 1;
        } else {
            quoted += name[at];
        }
    }
    return quoted + m_quote;
}

// Puts the escape before \"_\" and \"%\", the wildcards of catalog searches, and before the
// escape's own characters: with the escape \\, a_b becomes a\\_b.
std::u16string OdbcDatabase::pattern(const std::u16string& name) const
{
    // Without an escape the wildcards stay live, and a search for a_b also finds axb. That is why
    // columns compares the table name of each row again.
    if (m_escape.empty())
        return name;
    std::u16string escaped;
    for (char16_t c : name) {
        if (c == u'_' || c == u'%' || m_escape.find(c) != std::u16string::npos)
            escaped += m_escape;
        escaped += c;
    }
    return escaped;
}

// Each catalog read that gets its result set empties the list first, so this tells of the latest
// one. commandColumns and prepare leave the list alone.
std::u16string OdbcDatabase::catalogNotice() const
{
    return m_passedOver.notice(MaxNameUnits);
}

HRESULT OdbcDatabase::catalogTables(std::vector<QECatalogTable>& tables) const
{
    tables.clear();
    OdbcStatementHandle statement(m_handles->connection);
    std::u16string types = u"TABLE,VIEW";
    // SQLTables takes the wanted types as a comma-separated list; the null catalog, schema and
    // table arguments leave the search open to all of them.
    if (!statement
        || !OdbcSucceeded(Odbc().SQLTablesW(statement.get(), nullptr, 0, nullptr, 0, nullptr, 0, OdbcText(types),
            SQL_NTS))) {
        m_lastError = statement.diagnostic();
        return E_FAIL;
    }
    m_passedOver.clear();
    for (SQLRETURN fetched; OdbcSucceeded(fetched = Odbc().SQLFetch(statement.get()));) {
        // Past the limit the read fails instead of passing off a cut list as the whole catalog.
        // The rows gathered so far stay in `tables`, so callers should go by the result.
        if (tables.size() >= MaxCatalogRows)
            return E_OUTOFMEMORY;
        QECatalogTable table;
        if (!readName(statement.get(), 3, u"table name", {}, m_passedOver, table.name) || table.name.empty())
            continue;
        if (catalogText(statement.get(), 4) == u"VIEW")
            table.kind = QECatalogTable::View;
        table.description = catalogText(statement.get(), 5);
        // Only the table name is kept, without catalog or schema, so tables of the same name in
        // two schemas would look alike. The first row fetched wins.
        const auto same = [&](const QECatalogTable& listed) { return listed.name == table.name; };
        if (std::none_of(tables.begin(), tables.end(), same))
            tables.push_back(std::move(table));
    }
    std::sort(tables.begin(), tables.end(),
        [](const QECatalogTable& first, const QECatalogTable& second) { return first.name < second.name; });
    return S_OK;
}

HRESULT OdbcDatabase::columns(const std::u16string& table, std::vector<QEColumnSchema>& columns) const
{
    columns.clear();
    OdbcStatementHandle statement(m_handles->connection);
    // The table argument of SQLColumns is a search pattern, unlike those of SQLPrimaryKeys and
    // SQLForeignKeys, which get the plain name.
    std::u16string wanted = pattern(table);
    if (!statement
        || !OdbcSucceeded(Odbc().SQLColumnsW(statement.get(), nullptr, 0, nullptr, 0, OdbcText(wanted), SQL_NTS,
            nullptr, 0))) {
        m_lastError = statement.diagnostic();
        return E_FAIL;
    }
    m_passedOver.clear();
    const std::u16string where = u" in the table " + ShownCatalogName(table);
    for (SQLRETURN fetched; OdbcSucceeded(fetched = Odbc().SQLFetch(statement.get()));) {
        if (columns.size() >= MaxCatalogRows)
            return E_OUTOFMEMORY;
        // A pattern may still match more than the one table.
        if (catalogText(statement.get(), 3) != table)
            continue;
        QEColumnSchema column;
        std::u16string typeName;
        if (!readName(statement.get(), 4, u"column name", where, m_passedOver, column.name))
            continue;
        // The result columns are read in ascending order, 3 to 7, because ODBC lets a driver
        // refuse SQLGetData on a column before the last one read.
        const auto sqlType = static_cast<int>(catalogNumber(statement.get(), 5));
        if (!readName(statement.get(), 6, u"type", u" of the column " + ShownCatalogName(column.name) + where,
                m_passedOver, typeName))
            continue;
        const int64_t size = catalogNumber(statement.get(), 7);
        const qevalues::ColumnType type = OdbcColumnType(sqlType, size, typeName);
        column.valueType = type.valueType;
        column.length = type.length;
        columns.push_back(std::move(column));
    }
    // SQLColumns answers an unknown table with an empty result, not with an error, so the missing
    // table has to be recognised here.
    if (columns.empty()) {
        m_lastError = u"The data source has no table " + table + u".";
        return DISP_E_BADINDEX;
    }
    return S_OK;
}

HRESULT OdbcDatabase::commandColumns(const std::u16string& command, std::vector<QEColumnSchema>& columns,
    std::u16string& failure) const
{
    columns.clear();
    failure.clear();
    if (QESqlFault fault; !CheckSqlCommandText(command, m_dialect, fault)) {
        failure = QESqlFaultText(fault, command);
        return E_ACCESSDENIED;
    }
    std::unique_ptr<OdbcStatement> prepared;
    // A refusal by the text checks keeps its E_ACCESSDENIED; every other failure to prepare is
    // reported as E_INVALIDARG, with the reason already in `failure`.
    if (const HRESULT result = OdbcStatement::prepare(m_handles->connection, m_dialect, command, prepared, failure);
        FAILED(result))
        return result == E_ACCESSDENIED ? result : E_INVALIDARG;
    OdbcStatementHandle& statement = prepared->handle();
    SQLSMALLINT parameters = 0;
    SQLSMALLINT count = 0;
    // A driver that cannot count parameters is let through; only a known count other than 0
    // refuses the command.
    if (OdbcSucceeded(Odbc().SQLNumParams(statement.get(), &parameters)) && parameters != 0) {
        failure = u"The command has parameters, which this engine does not take yet.";
        return E_ACCESSDENIED;
    }
    if (!OdbcSucceeded(Odbc().SQLNumResultCols(statement.get(), &count)) || count <= 0) {
        failure = count == 0 ? u"The command is not a query." : statement.diagnostic();
        return count == 0 ? E_ACCESSDENIED : E_INVALIDARG;
    }
    // Result columns are numbered from 1 in ODBC; column 0 is the bookmark.
    for (SQLSMALLINT column = 1; column <= count; ++column) {
        SQLWCHAR name[MaxNameUnits + 1] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!OdbcSucceeded(Odbc().SQLDescribeColW(statement.get(), static_cast<SQLUSMALLINT>(column), name,
                static_cast<SQLSMALLINT>(MaxNameUnits + 1), &nameLength, &sqlType, &size, &digits, &nullable))) {
            failure = statement.diagnostic();
            return E_INVALIDARG;
        }
        // The driver reports the full length even when it cut the name to the buffer, so 1025
        // shows a cut name. Unlike the catalog reads, this fails the whole command, since leaving
        // out a column would misdescribe its result.
        if (nameLength < 0 || static_cast<size_t>(nameLength) > MaxNameUnits) {
            failure = u"A column name of the command is too long.";
            return E_INVALIDARG;
        }
        // Stays empty when the driver gives no type name; the type is then worked out from the SQL
        // type and size with an empty name.
        SQLWCHAR typeName[128] = {};
        SQLSMALLINT typeLength = 0;
        (void)Odbc().SQLColAttributeW(statement.get(), static_cast<SQLUSMALLINT>(column), SQL_DESC_TYPE_NAME, typeName,
            sizeof typeName, &typeLength, nullptr);
        const qevalues::ColumnType type = OdbcColumnType(sqlType, static_cast<int64_t>(size),
            std::u16string(reinterpret_cast<const char16_t*>(typeName)));
        columns.push_back({std::u16string(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(nameLength)),
            type.valueType, type.length});
    }
    return S_OK;
}

// Gives the first row's column only, and empty text when the call fails or the table has no
// primary key. It changes neither m_lastError nor the passed-over names, so foreignKeys can call
// it without losing its own notes.
std::u16string OdbcDatabase::primaryKeyColumn(const std::u16string& table) const
{
    OdbcStatementHandle statement(m_handles->connection);
    std::u16string name = table;
    if (!statement
        || !OdbcSucceeded(Odbc().SQLPrimaryKeysW(statement.get(), nullptr, 0, nullptr, 0, OdbcText(name), SQL_NTS))
        || !OdbcSucceeded(Odbc().SQLFetch(statement.get())))
        return {};
    return catalogText(statement.get(), 4);
}

HRESULT OdbcDatabase::foreignKeys(const std::u16string& table, std::vector<QEForeignKey>& keys) const
{
    keys.clear();
    std::vector<QEForeignKey> found;
    {
        // Scoped so that this handle is freed before primaryKeyColumn opens another: some drivers
        // allow only one active statement on a connection.
        OdbcStatementHandle statement(m_handles->connection);
        std::u16string name = table;
        if (!statement
            || !OdbcSucceeded(Odbc().SQLForeignKeysW(statement.get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                nullptr, 0, OdbcText(name), SQL_NTS))) {
            m_lastError = statement.diagnostic();
            return E_FAIL;
        }
        m_passedOver.clear();
        const std::u16string where = u" in a foreign key of the table " + ShownCatalogName(table);
        for (SQLRETURN fetched; OdbcSucceeded(fetched = Odbc().SQLFetch(statement.get()));) {
            if (found.size() >= MaxCatalogRows)
                return E_OUTOFMEMORY;
            QEForeignKey key;
            // Columns 3 and 4 are the referenced table and column, 8 the column of `table` itself.
            // The chain stops at the first name that is too long, so a row adds at most one note.
            // A key over two columns arrives as two rows and gives two entries.
            if (!readName(statement.get(), 3, u"name", where, m_passedOver, key.toTable)
                || !readName(statement.get(), 4, u"name", where, m_passedOver, key.toColumn)
                || !readName(statement.get(), 8, u"name", where, m_passedOver, key.fromColumn))
                continue;
            found.push_back(std::move(key));
        }
    }
    for (QEForeignKey& key : found)
        if (key.toColumn.empty())
            key.toColumn = primaryKeyColumn(key.toTable);
    // Handed over only at the end, so `keys` is empty after any failure above.
    keys = std::move(found);
    return S_OK;
}

HRESULT OdbcDatabase::columnKeys(const std::u16string& table, std::vector<QEColumnKey>& keys) const
{
    keys.clear();
    // Emptied once for both queries below, so that the notice covers the primary key and the
    // indexes together.
    m_passedOver.clear();
    const std::u16string where = u" in an index of the table " + ShownCatalogName(table);
    std::vector<QEColumnKey> found;
    std::u16string name = table;
    {
        OdbcStatementHandle statement(m_handles->connection);
        if (!statement
            || !OdbcSucceeded(Odbc().SQLPrimaryKeysW(statement.get(), nullptr, 0, nullptr, 0, OdbcText(name), SQL_NTS))) {
            m_lastError = statement.diagnostic();
            return E_FAIL;
        }
        for (size_t read = 0; OdbcSucceeded(Odbc().SQLFetch(statement.get())); ++read) {
            std::u16string column;
            if (read >= MaxCatalogRows)
                return E_OUTOFMEMORY;
            if (readName(statement.get(), 4, u"column name", where, m_passedOver, column) && !column.empty())
                MarkColumnKey(found, column, QEColumnKey::Primary);
        }
    }
    // Each index's columns, to tell a unique index of one column from one of several.
    struct IndexColumn {
        std::u16string index;
        std::u16string column;
        bool unique;
    };
    std::vector<IndexColumn> indexed;
    {
        OdbcStatementHandle statement(m_handles->connection);
        if (!statement
            || !OdbcSucceeded(Odbc().SQLStatisticsW(statement.get(), nullptr, 0, nullptr, 0, OdbcText(name), SQL_NTS,
                SQL_INDEX_ALL, SQL_QUICK))) {
            m_lastError = statement.diagnostic();
            return E_FAIL;
        }
        while (OdbcSucceeded(Odbc().SQLFetch(statement.get()))) {
            if (indexed.size() >= MaxCatalogRows)
                return E_OUTOFMEMORY;
            // These rows describe the table, not an index. Their uniqueness column is null, which
            // catalogNumber would turn into 0 and the next step would take for unique, so they are
            // skipped first.
            if (catalogNumber(statement.get(), 7) == SQL_TABLE_STAT)
                continue;
            // Column 4 says whether the index is non-unique, hence the comparison with SQL_FALSE.
            IndexColumn each{{}, {}, catalogNumber(statement.get(), 4) == SQL_FALSE};
            if (readName(statement.get(), 6, u"index name", where, m_passedOver, each.index)
                && readName(statement.get(), 9, u"column name", where, m_passedOver, each.column)
                && !each.column.empty())
                indexed.push_back(std::move(each));
        }
    }
    // A unique index over a and b allows repeated values in either one, so both are marked
    // Indexed; a unique index over a alone marks it Unique. Counting needs all rows, so it waits
    // until the fetch is done.
    for (const IndexColumn& each : indexed) {
        const auto columns = std::count_if(
            indexed.begin(), indexed.end(), [&](const IndexColumn& other) { return other.index == each.index; });
        MarkColumnKey(found, each.column, each.unique && columns == 1 ? QEColumnKey::Unique : QEColumnKey::Indexed);
    }
    keys = std::move(found);
    return S_OK;
}

// `statement` is set only on success. Just the raw connection handle is passed on, which does not
// keep this database alive, so the database has to outlast the statement.
HRESULT OdbcDatabase::prepare(const std::u16string& sql, std::unique_ptr<QEDriverStatement>& statement,
    std::u16string& failure)
{
    std::unique_ptr<OdbcStatement> prepared;
    if (const HRESULT result = OdbcStatement::prepare(m_handles->connection, m_dialect, sql, prepared, failure);
        FAILED(result))
        return result;
    statement = std::move(prepared);
    return S_OK;
}
