// A statement of the lmdb_odbc driver runs under the statement time-out and
// stops when cancelled from another thread, on the private PostgreSQL
// server (skipped when none runs). Before, pg_sleep(60) held the report for
// its whole minute, and longer sleeps for as long as they lasted.
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEStatementTimeout.h"
#include "engines/queryengine/odbc/OdbcDatabase.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr const char16_t* LongSleep = u"SELECT pg_sleep(60)";
// A statement stopped takes this long at most, far less than its sleep.
constexpr auto WithinSeconds = std::chrono::seconds(15);

class OdbcStatementTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto text = odbctest::serverConnectionText();
        if (!text)
            GTEST_SKIP() << "LUMORA_TEST_ODBC is not set: no private PostgreSQL server runs";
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
    EXPECT_LT(std::chrono::steady_clock::now() - started, WithinSeconds);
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
    EXPECT_LT(std::chrono::steady_clock::now() - started, WithinSeconds);
    EXPECT_EQ(statement->step(row), E_ABORT);
}

} // namespace
