// A statement of the lmdb_odbc driver runs under the statement time-out and
// stops when cancelled from another thread or when the host's cancel check
// on the stepping thread says so, on the private PostgreSQL server (skipped
// when none runs). Before, pg_sleep(60) held the report for its whole
// minute, and longer sleeps for as long as they lasted; the host's cancel
// reached a sleep only at the time-out.
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEStatementTimeout.h"
#include "engines/queryengine/odbc/OdbcDatabase.h"
#include "tests/engines/queryengine/FlagCancelCheck.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace qetest;

namespace {

constexpr const char16_t* LongSleep = u"SELECT pg_sleep(60)";
// A statement stopped takes this long at most, far less than its sleep.
constexpr auto OdbcTimedOutWithin = std::chrono::seconds(15);

class OdbcStatementTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto text = odbctest::serverConnectionText();
        if (!text)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
        std::u16string failure;
        ASSERT_EQ(OdbcDatabase::open(*text, false, m_database, failure), S_OK) << ToUtf8(failure);
    }
    void TearDown() override { SetQEStatementTimeoutMs(0); }

    std::unique_ptr<QEDriverStatement> prepared(const std::u16string& sql)
    {
        std::unique_ptr<QEDriverStatement> statement;
        std::u16string failure;
        EXPECT_EQ(m_database->prepare(sql, statement, failure), S_OK) << ToUtf8(failure);
        return statement;
    }

    std::shared_ptr<OdbcDatabase> m_database;
};

TEST_F(OdbcStatementTimeoutTest, ASleepLongerThanTheTimeoutIsStopped)
{
    SetQEStatementTimeoutMs(1000);
    std::unique_ptr<QEDriverStatement> statement = prepared(LongSleep);
    ASSERT_TRUE(statement);
    const auto started = std::chrono::steady_clock::now();
    bool row = true;
    EXPECT_EQ(statement->step(row), E_ABORT) << ToUtf8(statement->lastError());
    EXPECT_FALSE(row);
    EXPECT_LT(std::chrono::steady_clock::now() - started, OdbcTimedOutWithin);
    // The connection serves the next statement.
    std::unique_ptr<QEDriverStatement> next = prepared(u"SELECT 1");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->step(row), S_OK) << ToUtf8(next->lastError());
    EXPECT_TRUE(row);
}

TEST_F(OdbcStatementTimeoutTest, ACancelFromAnotherThreadStopsARunningStatement)
{
    std::unique_ptr<QEDriverStatement> statement = prepared(LongSleep);
    ASSERT_TRUE(statement);
    std::thread canceller([&statement] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        statement->cancel();
    });
    const auto started = std::chrono::steady_clock::now();
    bool row = true;
    const HRESULT result = statement->step(row);
    canceller.join();
    EXPECT_EQ(result, E_ABORT) << ToUtf8(statement->lastError());
    EXPECT_FALSE(row);
    EXPECT_LT(std::chrono::steady_clock::now() - started, OdbcTimedOutWithin);
    EXPECT_EQ(statement->step(row), E_ABORT);
}

TEST_F(OdbcStatementTimeoutTest, TheHostsCancelCheckStopsARunningStatement)
{
    std::unique_ptr<QEDriverStatement> statement = prepared(u"SELECT pg_sleep(30)");
    ASSERT_TRUE(statement);
    FlagCancelCheck check;
    const InstalledCancelCheck installed(check);
    std::thread canceller([&check] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        check.requested = true;
    });
    const auto started = std::chrono::steady_clock::now();
    bool row = true;
    const HRESULT result = statement->step(row);
    canceller.join();
    EXPECT_EQ(result, E_ABORT) << ToUtf8(statement->lastError());
    EXPECT_FALSE(row);
    EXPECT_LT(std::chrono::steady_clock::now() - started, OdbcTimedOutWithin);
    // It stays cancelled, and the connection serves the next statement.
    check.requested = false;
    EXPECT_EQ(statement->step(row), E_ABORT);
    std::unique_ptr<QEDriverStatement> next = prepared(u"SELECT 1");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->step(row), S_OK) << ToUtf8(next->lastError());
    EXPECT_TRUE(row);
}

TEST_F(OdbcStatementTimeoutTest, AStepAsksTheCheckBeforeItRuns)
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
        bool row = !test.row;
        EXPECT_EQ(statement->step(row), test.result) << ToUtf8(statement->lastError());
        EXPECT_EQ(row, test.row);
    }
}

} // namespace
