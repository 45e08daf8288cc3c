/*
 * Runs one SQLite statement from its text to its rows: the text is prepared, values are bound, and
 * each step call moves to the next row, whose columns are then read or lent. SQLite's result codes
 * leave as HRESULTs, with the message kept for lastError. A progress handler set around each step
 * ends the statement on a cancel or when its time is used up. That time adds up over the steps of
 * one run, and reset starts it anew.
 */
#include "engines/queryengine/sqlite/SqliteStatement.h"

#include "engines/queryengine/common/QECancelCheck.h"
#include "engines/queryengine/common/QEStatementTimeout.h"
#include "engines/queryengine/sqlite/SqliteLibrary.h"
#include "engines/queryengine/sqlite/SqliteStatementGuard.h"
#include "engines/queryengine/sqlite/SqliteValues.h"
#include "platform/base/Utf.h"

#include <time.h>

namespace {

// Virtual machine steps between two looks at the clock: often enough to
// stop within milliseconds, rarely enough to cost nothing.
constexpr int ProgressSteps = 1000;

// Gives whole seconds without a fraction and drops trailing zeros otherwise. Adding 1000 and
// cutting the first digit keeps leading zeros: 2050 ms leaves 50, "1050" becomes "050", then "05",
// so the text says 2.05.
std::u16string timeoutText()
{
    const uint32_t milliseconds = QEStatementTimeoutMs();
    std::string seconds = std::to_string(milliseconds / 1000);
    if (const uint32_t part = milliseconds % 1000) {
        std::string fraction = std::to_string(1000 + part).substr(1);
        seconds += "." + fraction.substr(0, fraction.find_last_not_of('0') + 1);
    }
    return u"The statement ran longer than the statement time-out of " + FromUtf8(seconds) + u" seconds.";
}

} // namespace

// A row and the end of the rows both give S_OK, so a caller of step must look at its row flag to
// tell them apart.
HRESULT SqliteResultToHResult(int result)
{
    switch (result) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return S_OK;
    case SQLITE_NOMEM:
        return E_OUTOFMEMORY;
    case SQLITE_INTERRUPT:
        return E_ABORT;
    case SQLITE_RANGE:
        return E_INVALIDARG;
    case SQLITE_AUTH:
        return E_ACCESSDENIED;
    default:
        return E_FAIL;
    }
}

SqliteStatement::~SqliteStatement()
{
    Sqlite().sqlite3_finalize(m_statement);
}

// On success the caller owns the statement and must finalize it; on every failure it is null and
// `failure` holds the reason.
HRESULT PrepareOneSqliteStatement(sqlite3* database, const std::u16string& sql, sqlite3_stmt*& statement,
    std::u16string& failure)
{
    statement = nullptr;
    const void* tail = nullptr;
    // A prepare the guard refuses raises this count, which tells a refusal (E_ACCESSDENIED) from
    // an ordinary error such as bad syntax.
    const unsigned refusedBefore = SqliteGuardRefusals();
    const int result = Sqlite().sqlite3_prepare16_v2(database, sql.data(), static_cast<int>(sql.size() * sizeof(char16_t)),
        &statement, &tail);
    // SQLite reports success with a null statement for text that is empty or only a comment.
    if (result != SQLITE_OK || !statement) {
        failure = result == SQLITE_OK ? u"The text holds no statement." : FromUtf8(Sqlite().sqlite3_errmsg(database));
        Sqlite().sqlite3_finalize(statement);
        statement = nullptr;
        if (result == SQLITE_OK)
            return E_FAIL;
        return SqliteGuardRefusals() != refusedBefore ? E_ACCESSDENIED : SqliteResultToHResult(result);
    }
    // SQLite prepares the first statement and says where it ended; what
    // follows would otherwise be dropped unseen, or run by a caller that
    // goes on preparing.
    const auto* rest = static_cast<const char16_t*>(tail);
    const char16_t* end = sql.data() + sql.size();
    // Blanks and semicolons may follow, as in "SELECT 1; ". Anything else after the semicolon,
    // even a comment, counts as a second statement.
    while (rest && rest < end && (*rest == u' ' || *rest == u'\n' || *rest == u'\r' || *rest == u'\t' || *rest == u';'))
        ++rest;
    if (rest && rest < end) {
        failure = u"The statement holds more than one statement.";
        Sqlite().sqlite3_finalize(statement);
        statement = nullptr;
        return E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT SqliteStatement::prepare(sqlite3* database, const std::u16string& sql)
{
    Sqlite().sqlite3_finalize(m_statement);
    m_failure.clear();
    return PrepareOneSqliteStatement(database, sql, m_statement, m_failure);
}

// The length goes in bytes, not units. SQLITE_TRANSIENT makes SQLite copy the text, so it need not
// outlive this call.
HRESULT SqliteStatement::bindText(int index, const std::u16string& text)
{
    return SqliteResultToHResult(Sqlite().sqlite3_bind_text16(m_statement, index, text.data(),
        static_cast<int>(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT));
}

SqliteStatement::Clock::time_point SqliteStatement::Clock::now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

// SQLite calls this during a step; a nonzero result makes that step end with SQLITE_INTERRUPT.
int SqliteStatement::stopWhenDue(void* statement)
{
    auto* self = static_cast<SqliteStatement*>(statement);
    // The host's cancel ends the statement for good, as cancel does.
    if (self->m_check && self->m_check->cancelRequested())
        self->m_cancelled = true;
    return self->m_cancelled.load() || Clock::now() >= self->m_deadline;
}

HRESULT SqliteStatement::step(bool& row)
{
    row = false;
    m_stopped.clear();
    // Looked up once: a step is taken for every row.
    const SqliteLibrary& sqlite = Sqlite();
    m_check = GetQECancelCheck();
    if (m_check && m_check->cancelRequested())
        m_cancelled = true;
    if (m_cancelled) {
        sqlite.sqlite3_reset(m_statement);
        m_stopped = u"The statement was cancelled.";
        return E_ABORT;
    }
    const Clock::time_point started = Clock::now();
    // Only time spent inside steps counts, not the caller's pauses between rows. With a limit of
    // 30000 ms and 12000 ms already used, this step may run 18000 ms.
    m_deadline = started + std::chrono::milliseconds(QEStatementTimeoutMs()) - m_ran;
    sqlite3* database = sqlite.sqlite3_db_handle(m_statement);
    // A connection has a single progress handler, shared by its statements. It is removed right
    // after the step, or it would go on being called with this object, even once destroyed.
    sqlite.sqlite3_progress_handler(database, ProgressSteps, &SqliteStatement::stopWhenDue, this);
    const int result = sqlite.sqlite3_step(m_statement);
    sqlite.sqlite3_progress_handler(database, 0, nullptr, nullptr);
    m_check = nullptr;
    m_ran += Clock::now() - started;
    if (result == SQLITE_INTERRUPT) {
        // Kept here because lastError prefers it to SQLite's own, less telling message for an
        // interrupt.
        m_stopped = m_cancelled ? u"The statement was cancelled." : timeoutText();
        sqlite.sqlite3_reset(m_statement);
    }
    row = result == SQLITE_ROW;
    return SqliteResultToHResult(result);
}

// A NULL column gives an empty text. One longer than `maxUnits` fails before `text` is touched.
HRESULT SqliteStatement::text(int column, size_t maxUnits, std::u16string& text) const
{
    // The text is fetched before its size, since this call may convert the value to UTF-16 and the
    // byte count must be of that form.
    const auto* units = static_cast<const char16_t*>(Sqlite().sqlite3_column_text16(m_statement, column));
    const auto count = static_cast<size_t>(Sqlite().sqlite3_column_bytes16(m_statement, column)) / sizeof(char16_t);
    if (count > maxUnits)
        return E_OUTOFMEMORY;
    text.assign(units ? units : u"", units ? count : 0);
    return S_OK;
}

// The bound values stay, and so does a cancel: a cancelled statement still refuses to step. After
// a failed step, sqlite3_reset returns that step's error again.
HRESULT SqliteStatement::reset()
{
    m_ran = {};
    m_stopped.clear();
    return SqliteResultToHResult(Sqlite().sqlite3_reset(m_statement));
}

HRESULT SqliteStatement::bind(int index, LONG valueType, const void* buffer, LONG length)
{
    return sqlitequeryengine::BindBuffer(m_statement, index, valueType, buffer, length);
}

HRESULT SqliteStatement::read(int column, LONG valueType, VARIANT* value)
{
    return sqlitequeryengine::ReadColumn(m_statement, column, valueType, value);
}

HRESULT SqliteStatement::lend(int column, LONG valueType, QETypedValue& value)
{
    return sqlitequeryengine::LendColumn(m_statement, column, valueType, value);
}

HRESULT SqliteStatement::lendRow(int first, int count, const int32_t* types, QETypedValue* values)
{
    return sqlitequeryengine::LendRow(m_statement, first, count, types, values);
}

// Only sets a flag; a running step sees it at its next progress call, a later one before it
// starts.
void SqliteStatement::cancel()
{
    m_cancelled = true;
}

// Without a statement the message is that of the failed prepare. SQLite's message belongs to the
// connection, so a later call on it can replace it.
std::u16string SqliteStatement::lastError() const
{
    if (!m_stopped.empty())
        return m_stopped;
    return m_statement ? FromUtf8(Sqlite().sqlite3_errmsg(Sqlite().sqlite3_db_handle(m_statement))) : m_failure;
}
