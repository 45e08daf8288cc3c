// The host's cancel reaches a statement of the report's query while it runs:
// setting the data interface's done flag from another thread stops a
// SQLite query without end, whether it gives rows without end or runs its
// first step for ever, and the rowset's reads answer 14597 from then on.
// Before, the flag was looked at only while the rowset was not ready, which
// a SQLite rowset always is, so the statement ran until the statement
// time-out. A statement the time-out stops is no cancel: its failure says
// that the time-out stopped it.
#include "database/query/DBDatabaseQuery.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBRowset.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEStatementTimeout.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

// A generous bound for a cancel that comes after 200 ms, or a time-out of
// 300 ms; a statement the
// cancel does not reach runs into the test's time-out, past it.
constexpr auto WithinSeconds = std::chrono::seconds(20);
constexpr uint32_t TimeoutMs = 30 * 1000;

class DBDatabaseQueryCancelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = (m_folder.path() / "endless.sqlite").string();
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database,
                      "CREATE VIEW endless_rows AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                      "SELECT i FROM n;"
                      "CREATE VIEW endless_step AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                      "SELECT count(*) AS i FROM n;",
                      nullptr, nullptr, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(database);
        sqlite3_close(database);

        SetQEStatementTimeoutMs(TimeoutMs);
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_data.reset(made);
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        const std::u16string text = u"Database={" + FromUtf8(path) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        for (const char16_t* view : {u"endless_rows", u"endless_step"}) {
            ComPtr<IQETable> table;
            ASSERT_EQ(m_connection->addTable(nullptr, nullptr, view, view, 1, 0, table.out()), S_OK);
            ASSERT_EQ(m_data->addTable(table.get()), Status::Ok);
        }
    }
    void TearDown() override
    {
        m_data.reset();
        m_connection.reset();
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
        SetQEStatementTimeoutMs(0);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    std::unique_ptr<DBDataInterface> m_data;
};

TEST_F(DBDatabaseQueryCancelTest, TheDoneFlagSetFromAnotherThreadStopsAQueryWithoutEnd)
{
    const struct {
        const char16_t* view;
        bool givesRows;
    } cases[] = {{u"endless_rows", true}, {u"endless_step", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(ToUtf8(test.view));
        DBRowset rowset;
        DBDatabaseQuery query(m_data.get());
        ASSERT_EQ(query.prepare(true), Status::Ok);
        const RDDatabaseFieldDefinition column(nullptr, test.view, u"i", 4);
        ASSERT_EQ(query.addResultField(column), Status::Ok);
        ASSERT_EQ(query.execute(rowset, false, true), Status::Ok);

        std::thread canceller([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            m_data->setProcessingDone();
        });
        const auto started = std::chrono::steady_clock::now();
        uint32_t status = Status::Ok;
        bool atEnd = false;
        size_t rows = 0;
        // Rows without end are read until the bound passes at most.
        while (status == Status::Ok && !atEnd && std::chrono::steady_clock::now() - started < WithinSeconds) {
            status = rowset.moveNext(atEnd);
            rows += status == Status::Ok && !atEnd;
        }
        canceller.join();
        EXPECT_EQ(status, Status::UserCancelled);
        EXPECT_LT(std::chrono::steady_clock::now() - started, WithinSeconds);
        EXPECT_EQ(rows > 0, test.givesRows);
        // The rowset stays cancelled, and so does a rewound one.
        EXPECT_EQ(rowset.moveNext(atEnd), Status::UserCancelled);
        EXPECT_EQ(rowset.rewind(), Status::Ok);
        EXPECT_EQ(rowset.moveNext(atEnd), Status::UserCancelled);
        ClearCurrentError();
    }
}

TEST_F(DBDatabaseQueryCancelTest, AQueryStoppedByTheTimeOutSaysSoAndIsNoCancel)
{
    SetQEStatementTimeoutMs(300);
    for (const char16_t* view : {u"endless_rows", u"endless_step"}) {
        SCOPED_TRACE(ToUtf8(view));
        DBRowset rowset;
        DBDatabaseQuery query(m_data.get());
        ASSERT_EQ(query.prepare(true), Status::Ok);
        const RDDatabaseFieldDefinition column(nullptr, view, u"i", 4);
        ASSERT_EQ(query.addResultField(column), Status::Ok);
        ASSERT_EQ(query.execute(rowset, false, true), Status::Ok);
        const auto started = std::chrono::steady_clock::now();
        uint32_t status = Status::Ok;
        bool atEnd = false;
        while (status == Status::Ok && !atEnd && std::chrono::steady_clock::now() - started < WithinSeconds)
            status = rowset.moveNext(atEnd);
        EXPECT_LT(std::chrono::steady_clock::now() - started, WithinSeconds);
        EXPECT_NE(status, Status::Ok);
        EXPECT_NE(status, Status::UserCancelled);
        std::u16string text;
        const CSErrorInfoRef chain = GetCurrentError();
        for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
            text += std::u16string(record->getDetail().view()) + u"\n";
        EXPECT_NE(text.find(u"statement time-out"), std::u16string::npos) << ToUtf8(text);
        ClearCurrentError();
    }
}

TEST_F(DBDatabaseQueryCancelTest, TheNextQueryRunsAgainAfterACancel)
{
    m_data->setProcessingDone();
    DBRowset rowset;
    DBDatabaseQuery query(m_data.get());
    ASSERT_EQ(query.prepare(true), Status::Ok);
    const RDDatabaseFieldDefinition column(nullptr, u"endless_rows", u"i", 4);
    ASSERT_EQ(query.addResultField(column), Status::Ok);
    // Running a query clears the flag, so the first rows come.
    ASSERT_EQ(query.execute(rowset, false, true), Status::Ok);
    bool atEnd = true;
    EXPECT_EQ(rowset.moveNext(atEnd), Status::Ok);
    EXPECT_FALSE(atEnd);
    m_data->setProcessingDone();
    EXPECT_EQ(rowset.moveNext(atEnd), Status::UserCancelled);
}

} // namespace
