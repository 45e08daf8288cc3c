#pragma once
// One prepared SQLite statement, finalised with its owner: the statement
// of the engine's queries as a driver statement, and the reads of the
// schema.
#include "engines/queryengine/common/QEDriver.h"
#include "platform/base/HResult.h"

#include <atomic>
#include <chrono>
#include <string>

class QECancelCheck;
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
    // The next row: `row` false at the end. E_ABORT when cancelled (by
    // cancel or by the calling thread's QECancelCheck, asked before the
    // step and while it runs), or when the statement has run longer than
    // QEStatementTimeoutMs since it was prepared or reset.
    HRESULT step(bool& row) override;
    // Through ReadColumn.
    HRESULT read(int column, LONG valueType, VARIANT* value) override;
    // Through LendColumn.
    HRESULT lend(int column, LONG valueType, QETypedValue& value) override;
    // Through LendRow.
    HRESULT lendRow(int first, int count, const int32_t* types, QETypedValue* values) override;
    // Column `column` of the current row as text; E_OUTOFMEMORY for one
    // longer than `maxUnits`.
    HRESULT text(int column, size_t maxUnits, std::u16string& text) const;
    // Starts the time-out's count again.
    HRESULT reset() override;
    // From any thread: a step running now stops at SQLite's next look at
    // its progress, and every later step fails.
    void cancel() override;
    std::u16string lastError() const override;

    sqlite3_stmt* handle() const { return m_statement; }

private:
    // The monotonic clock at the resolution of the system's tick, which
    // costs a fraction of the precise one's read: a step is taken for every
    // row, most of them far shorter than a tick. A step's time counted is
    // then a tick or nothing, by whether a tick fell within it, which sums
    // over the steps to the time they ran.
    struct Clock {
        using duration = std::chrono::nanoseconds;
        using rep = duration::rep;
        using period = duration::period;
        using time_point = std::chrono::time_point<Clock>;
        static constexpr bool is_steady = true;
        static time_point now();
    };
    // SQLite's progress handler while a step runs: nonzero stops it.
    static int stopWhenDue(void* statement);

    sqlite3_stmt* m_statement = nullptr;
    std::u16string m_failure;
    // Why the last step was stopped; empty when it was not.
    std::u16string m_stopped;
    std::atomic<bool> m_cancelled{false};
    // The stepping thread's check while a step runs.
    QECancelCheck* m_check = nullptr;
    Clock::duration m_ran{};
    Clock::time_point m_deadline;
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
