// A statement without end is stopped: by the statement time-out, counted
// over the time its steps run, by a cancel from another thread while a step
// runs, or by the cancel check the host installs on the stepping thread.
// Before, a recursive query without end ran for ever, and the host's cancel
// reached it only at the time-out.
#include "engines/queryengine/sqlite/SqliteStatement.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEStatementTimeout.h"
#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "tests/engines/queryengine/FlagCancelCheck.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace qetest;
using namespace sqlitetest;

namespace {

// Runs recursive queries that have no last row and checks that each way of stopping them gives
// E_ABORT with its own reason. EndlessRows comes back from every step with a row, while
// EndlessCount stays inside its first step, so a stop is tested both across steps and within one.
// The time-out is a shared setting that StatementTimeout changes for one scope. The cancel tests
// leave it at the default, and the text of lastError tells which stop took effect.
constexpr const char16_t* EndlessRows = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) SELECT i FROM n";
// count(*) has to see the whole recursion before it can give its one row, so the first step does
// not return by itself.
constexpr const char16_t* EndlessCount =
    u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n) SELECT count(*) FROM n";
// Far below any test's wait, far above a step's ordinary time.
constexpr uint32_t LowTimeoutMs = 300;
// An upper bound and not the expected time: the stops here are due after a few seconds at most,
// and the margin keeps a slow machine from failing the test.
constexpr auto SqliteTimedOutWithin = std::chrono::seconds(20);

// Sets a time-out for the test and restores the default after it.
class StatementTimeout {
public:
    explicit StatementTimeout(uint32_t milliseconds) { SetQEStatementTimeoutMs(milliseconds); }
    // Runs also when an ASSERT leaves the test early, so the low limit does not reach the next
    // test.
    ~StatementTimeout() { SetQEStatementTimeoutMs(0); }
};

// Gives each test its own connection to the sample database, with helpers to prepare a statement
// and to step it until it stops.
class SqliteStatementTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::u16string failure;
        // Opened without writing: the queries here make their own rows and need no table of the
        // sample.
        ASSERT_EQ(SqliteDatabase::open(sampleDatabase(), false, m_database, failure), S_OK) << ToUtf8(failure);
    }

    // Steps until a step fails or ends; the number of rows it gave.
    static HRESULT stepUntilStopped(QEDriverStatement& statement, size_t& rows)
    {
        rows = 0;
        // Has no limit of its own, so with an endless query it relies on a step being stopped.
        for (;;) {
            bool row = false;
            // An ordinary end returns the step's success and a stop returns its failure, so a
            // caller that expects E_ABORT cannot take one for the other.
            if (const HRESULT result = statement.step(row); FAILED(result) || !row)
                return result;
            ++rows;
        }
    }

    std::unique_ptr<QEDriverStatement> prepared(const std::u16string& sql)
    {
        std::unique_ptr<QEDriverStatement> statement;
        std::u16string failure;
        // ASSERT cannot be used in a function that returns a value, so callers check the returned
        // pointer themselves.
        EXPECT_EQ(m_database->prepare(sql, statement, failure), S_OK) << ToUtf8(failure);
        return statement;
    }

    std::shared_ptr<SqliteDatabase> m_database;
};

TEST_F(SqliteStatementTimeoutTest, ARecursiveQueryWithoutEndStopsAtTheTimeout)
{
    const StatementTimeout timeout(LowTimeoutMs);
    const struct {
        const char* what;
        const char16_t* sql;
        bool givesRows;
    } cases[] = {
        {"rows without end", EndlessRows, true},
        {"one step without end", EndlessCount, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::unique_ptr<QEDriverStatement> statement = prepared(test.sql);
        ASSERT_TRUE(statement);
        const auto started = std::chrono::steady_clock::now();
        size_t rows = 0;
        EXPECT_EQ(stepUntilStopped(*statement, rows), E_ABORT);
        EXPECT_LT(std::chrono::steady_clock::now() - started, SqliteTimedOutWithin);
        // EndlessRows gives rows until its time is used up; EndlessCount is stopped in its first
        // step and has given none.
        EXPECT_EQ(rows > 0, test.givesRows);
        EXPECT_EQ(statement->lastError(), u"The statement ran longer than the statement time-out of 0.3 seconds.");

        // A reset starts the count again: the first row comes.
        EXPECT_EQ(statement->reset(), S_OK);
        bool row = false;
        // EndlessCount is left out because another step would just run into the time-out again.
        if (test.givesRows) {
            EXPECT_EQ(statement->step(row), S_OK);
            EXPECT_TRUE(row);
        }
    }
}

TEST_F(SqliteStatementTimeoutTest, TheReasonNamesTheTimeoutInSeconds)
{
    // The values cover how the number is written: 1050 gives 1.05 and 20 gives 0.02, keeping the
    // zero after the point, while 2000 gives 2 without a fraction. Every case waits out its
    // time-out, about 3.4 seconds together.
    const struct {
        uint32_t milliseconds;
        const char16_t* seconds;
    } cases[] = {{LowTimeoutMs, u"0.3"}, {1050, u"1.05"}, {20, u"0.02"}, {2000, u"2"}};
    for (const auto& test : cases) {
        const StatementTimeout timeout(test.milliseconds);
        std::unique_ptr<QEDriverStatement> statement = prepared(EndlessCount);
        ASSERT_TRUE(statement);
        bool row = false;
        EXPECT_EQ(statement->step(row), E_ABORT);
        EXPECT_EQ(statement->lastError(),
            u"The statement ran longer than the statement time-out of " + std::u16string(test.seconds) + u" seconds.");
    }
}

TEST_F(SqliteStatementTimeoutTest, ACommandWhoseFirstRowDoesNotComeIsStoppedWhenItsColumnsAreRead)
{
    const StatementTimeout timeout(LowTimeoutMs);
    std::vector<QEColumnSchema> columns;
    std::u16string failure;
    const auto started = std::chrono::steady_clock::now();
    // Reading the columns waits for a first row, so it falls under the time-out too; the reason
    // comes back through the failure argument, as the caller holds no statement to ask.
    EXPECT_EQ(m_database->commandColumns(EndlessCount, columns, failure), E_ABORT);
    EXPECT_LT(std::chrono::steady_clock::now() - started, SqliteTimedOutWithin);
    EXPECT_EQ(failure, u"The statement ran longer than the statement time-out of 0.3 seconds.");
    // One whose first row comes at once is read as before.
    EXPECT_EQ(m_database->commandColumns(EndlessRows, columns, failure), S_OK) << ToUtf8(failure);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].name, u"i");
}

TEST_F(SqliteStatementTimeoutTest, ACancelFromAnotherThreadStopsARunningStep)
{
    std::unique_ptr<QEDriverStatement> statement = prepared(EndlessCount);
    ASSERT_TRUE(statement);
    std::thread canceller([&statement] {
        // Gives the step time to start. Should the cancel come first, the step still ends in
        // E_ABORT, because a cancelled statement stays so.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        statement->cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    bool row = true;
    const HRESULT result = statement->step(row);
    // Joined before the checks: the thread uses the local statement, and destroying a std::thread
    // that was not joined ends the process.
    canceller.join();
    EXPECT_EQ(result, E_ABORT);
    EXPECT_FALSE(row);
    EXPECT_LT(std::chrono::steady_clock::now() - started, SqliteTimedOutWithin);
    EXPECT_EQ(statement->lastError(), u"The statement was cancelled.");
    // And it stays cancelled.
    EXPECT_EQ(statement->reset(), S_OK);
    // Unlike the time-out, which a reset starts again, a cancel outlives the reset.
    EXPECT_EQ(statement->step(row), E_ABORT);
}

TEST_F(SqliteStatementTimeoutTest, TheHostsCancelCheckStopsAStatementWithoutEnd)
{
    const struct {
        const char* what;
        const char16_t* sql;
        bool givesRows;
    } cases[] = {
        {"rows without end", EndlessRows, true},
        {"one step without end", EndlessCount, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::unique_ptr<QEDriverStatement> statement = prepared(test.sql);
        ASSERT_TRUE(statement);
        // Declared before the object that installs it, so it is still there when that one is
        // destroyed.
        FlagCancelCheck check;
        const InstalledCancelCheck installed(check);
        std::thread canceller([&check] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            check.requested = true;
        });
        const auto started = std::chrono::steady_clock::now();
        size_t rows = 0;
        const HRESULT result = stepUntilStopped(*statement, rows);
        canceller.join();
        EXPECT_EQ(result, E_ABORT);
        EXPECT_LT(std::chrono::steady_clock::now() - started, SqliteTimedOutWithin);
        EXPECT_EQ(rows > 0, test.givesRows);
        EXPECT_EQ(statement->lastError(), u"The statement was cancelled.");
        // The statement stays cancelled, whatever the check says later.
        check.requested = false;
        // With the flag cleared, a further E_ABORT can come only from what the statement itself
        // remembers.
        EXPECT_EQ(statement->reset(), S_OK);
        bool row = true;
        EXPECT_EQ(statement->step(row), E_ABORT);
        EXPECT_FALSE(row);
    }
}

TEST_F(SqliteStatementTimeoutTest, AStepAsksTheCheckBeforeItRuns)
{
    const struct {
        bool requested;
        HRESULT result;
        bool row;
    } cases[] = {{false, S_OK, true}, {true, E_ABORT, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.requested ? "cancel asked" : "no cancel asked");
        std::unique_ptr<QEDriverStatement> statement = prepared(u"SELECT 1");
        ASSERT_TRUE(statement);
        FlagCancelCheck check;
        check.requested = test.requested;
        const InstalledCancelCheck installed(check);
        // Starts as the opposite of what is expected, so the check below passes only if the step
        // wrote the value.
        bool row = !test.row;
        EXPECT_EQ(statement->step(row), test.result);
        EXPECT_EQ(row, test.row);
        // SELECT 1 is over almost at once, so the check must be asked at the step's start and not
        // merely during long work.
        EXPECT_GT(check.asks.load(), 0u);
    }
}

} // namespace
