// The report's query on the sample database through the SQLite engine: the
// records its fields, sort and links give, a subreport's linked value bound
// from a saved record selecting only the matching rows, and a cancel while
// the records are read.
#include "database/query/DBDatabaseQuery.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEDebugSwitches.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBRowset.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/kernel/TempFolders.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Row = std::vector<int64_t>;

// Brings a value of whatever integer type the rowset gives to 64 bits, so rows compare with those
// SQLite returns. A value that does not convert becomes -1.
int64_t numberOf(const VARIANT& value)
{
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &value, 0, VT_I8)))
        return -1;
    return converted.llVal;
}

// What SQLite itself answers, for comparison.
std::vector<Row> directly(const char* sql)
{
    // Uses a connection of its own, apart from the engine under test, and opens the file read-only
    // so that a comparison cannot change the sample. A failed open or prepare gives no rows, just
    // as an empty result does, which is why several tests assert that the expected rows are not
    // empty before they compare.
    sqlite3* database = nullptr;
    std::vector<Row> rows;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Row row;
                for (int column = 0; column < sqlite3_column_count(statement); ++column)
                    row.push_back(sqlite3_column_int64(statement, column));
                rows.push_back(row);
            }
        }
        // Finalizing must come before the close, which SQLite refuses while a statement is open.
        // After a failed prepare the pointer is null, and finalizing null does nothing.
        sqlite3_finalize(statement);
    }
    // Outside the condition because SQLite usually hands out a handle even when the open fails,
    // and that handle has to be closed too.
    sqlite3_close(database);
    return rows;
}

// An integer column of the orders table, as the report's field manager
// would describe it.
struct OrdersColumn : RDDatabaseFieldDefinition {
    explicit OrdersColumn(const char16_t* name) : RDDatabaseFieldDefinition(nullptr, u"orders", name, 4)
    {
        // Four bytes, the size of the int32_t that the linked-value test writes into its record.
        setValueLength(4);
    }
};

// Gives each test a data interface with the single table orders, connected to the sample database
// through the SQLite engine. A test builds its own queries on m_data, runs them into m_rowset and
// reads that with readAll.
class DBDatabaseQuerySqliteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry and the engine component are shared by the whole process, so whatever an
        // earlier test left is dropped before the SQLite engine is installed and asked for.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // The interface comes back as a raw pointer; the unique_ptr takes it over at once so that
        // a later failing assertion does not leak it.
        m_data.reset(made);
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        ComPtr<IQETable> orders;
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"orders", 1, 0, orders.out()), S_OK);
        ASSERT_EQ(m_data->addTable(orders.get()), Status::Ok);
    }
    void TearDown() override
    {
        // Taken down from the user to the used: the rowset first, then the data interface, the
        // connection and the engine. Only then is the engine class unregistered, so that the next
        // test starts without it.
        m_rowset.release();
        m_data.reset();
        m_connection.reset();
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
    }
    // Reads from the rowset's present position to its end, not from the start, so a second call
    // without a rewind finds no further rows. The checks are EXPECT because a fatal ASSERT cannot
    // be used in a function that returns a value.
    std::vector<Row> readAll()
    {
        std::vector<Row> rows;
        for (;;) {
            // Starts as true in each round, so a moveNext that fails without setting it ends the
            // loop instead of repeating it for ever.
            bool atEnd = true;
            EXPECT_EQ(m_rowset.moveNext(atEnd), Status::Ok);
            if (atEnd)
                return rows;
            Row row;
            for (int32_t index = 0; index < m_rowset.getValueCount(); ++index) {
                VARIANT value;
                EXPECT_EQ(m_rowset.getValue(index, value), Status::Ok);
                row.push_back(numberOf(value));
                VariantClear(&value);
            }
            rows.push_back(row);
        }
    }

    TestModule m_module;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    std::unique_ptr<DBDataInterface> m_data;
    DBRowset m_rowset;
};

TEST_F(DBDatabaseQuerySqliteTest, ResultAndSortFieldsGiveTheRowsSqliteGivesInThatOrder)
{
    DBDatabaseQuery query(m_data.get());
    ASSERT_EQ(query.prepare(true), Status::Ok);
    EXPECT_TRUE(query.hasNoResultFields());
    const OrdersColumn order(u"order_id");
    const OrdersColumn customer(u"customer_id");
    ASSERT_EQ(query.addResultField(order), Status::Ok);
    ASSERT_EQ(query.addResultField(customer), Status::Ok);
    // True sorts descending and false ascending, as the expected statement shows. The second sort
    // field settles the order among the orders of one customer, without which the comparison row
    // by row would not be determined.
    ASSERT_EQ(query.addSortField(customer, true), Status::Ok);
    ASSERT_EQ(query.addSortField(order, false), Status::Ok);
    EXPECT_FALSE(query.hasNoResultFields());
    CStringArray sql;
    ASSERT_EQ(query.getSqlTexts(sql), Status::Ok);
    ASSERT_EQ(sql.GetSize(), 1);
    EXPECT_NE(sql.GetAt(0).Find(u"ORDER BY"), -1) << sql.GetAt(0).ToUtf8();

    ASSERT_EQ(query.execute(m_rowset, false, true), Status::Ok);

    const std::vector<Row> expected =
        directly("SELECT order_id, customer_id FROM orders ORDER BY customer_id DESC, order_id");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(readAll(), expected);
}

TEST_F(DBDatabaseQuerySqliteTest, TheDiagnosticSwitchesDumpTheQueryAndItsRowsAndTheRowsStillReadFromTheStart)
{
    TemporaryFolder shared;
    // Points the temporary folder at one that belongs to this test, so the files found below can
    // only come from this run. The folder is declared first and therefore outlives the setting.
    ScopedEnvironment temporary{"TMPDIR", shared.path().c_str()};
    const QEDebugSwitches previous = GetQueryEngineDebugSwitches();
    QEDebugSwitches dumping;
    dumping.writeQueryInfoToXml = true;
    dumping.writeRowsetToXml = true;
    SetQueryEngineDebugSwitches(dumping);
    DBDatabaseQuery query(m_data.get());
    ASSERT_EQ(query.prepare(true), Status::Ok);
    ASSERT_EQ(query.addResultField(OrdersColumn(u"order_id")), Status::Ok);
    // The status is kept and asserted only after the switches are put back, since a failing ASSERT
    // leaves the test at once and the dumping would stay on for the tests that follow.
    const uint32_t executed = query.execute(m_rowset, false, true);
    SetQueryEngineDebugSwitches(previous);
    ASSERT_EQ(executed, Status::Ok);

    std::string folder;
    TempFolderFailure failure;
    ASSERT_TRUE(EngineTempFolderPath(TempFileUse::Kept, folder, failure));
    for (const char* name : {"qequeryinfo.xml", "qerowset.xml"}) {
        std::ifstream file(std::filesystem::path(folder) / name, std::ios::binary);
        // A file that is missing reads as empty text too, so the one check covers both a dump not
        // written and one without content.
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_FALSE(text.empty()) << name;
    }
    EXPECT_EQ(readAll(), directly("SELECT order_id FROM orders")) << "the dump rewound the rowset";
}

TEST_F(DBDatabaseQuerySqliteTest, GroupFieldsWithSummariesReadOneRowPerGroup)
{
    DBDatabaseQuery query(m_data.get());
    ASSERT_EQ(query.prepare(true), Status::Ok);
    const OrdersColumn customer(u"customer_id");
    const OrdersColumn order(u"order_id");
    ASSERT_EQ(query.addResultField(customer), Status::Ok);
    // In this order the numbers stand for COUNT, MAX, MIN and SUM, as the expected statement
    // shows. The summaries follow customer_id in each row in the order they are added.
    for (const LONG aggregate : {6, 4, 5, 0})
        ASSERT_EQ(query.addResultSummary(order, aggregate), Status::Ok);
    ASSERT_EQ(query.addGroupField(customer), Status::Ok);
    CStringArray sql;
    ASSERT_EQ(query.getSqlTexts(sql), Status::Ok);
    EXPECT_NE(sql.GetAt(0).Find(u"GROUP BY"), -1) << sql.GetAt(0).ToUtf8();
    ASSERT_EQ(query.execute(m_rowset, false, true), Status::Ok);
    const std::vector<Row> expected = directly("SELECT customer_id, COUNT(order_id), MAX(order_id), MIN(order_id), "
                                               "SUM(order_id) FROM orders GROUP BY customer_id ORDER BY customer_id");
    // More than one group is needed, or a statement that summed up the whole table could pass. The
    // query itself has no sort field, so the groups are expected by ascending customer_id from the
    // grouping alone.
    ASSERT_GT(expected.size(), 1u);
    EXPECT_EQ(readAll(), expected);

    // An aggregate the database does not compute is refused when the query
    // is written.
    DBDatabaseQuery average(m_data.get());
    ASSERT_EQ(average.prepare(true), Status::Ok);
    ASSERT_EQ(average.addResultField(customer), Status::Ok);
    // Adding the summary still succeeds; the failure is expected only from getSqlTexts, after the
    // query is complete.
    ASSERT_EQ(average.addResultSummary(order, 1), Status::Ok);
    ASSERT_EQ(average.addGroupField(customer), Status::Ok);
    EXPECT_NE(average.getSqlTexts(sql), Status::Ok);
    ClearCurrentError();
}

TEST_F(DBDatabaseQuerySqliteTest, AFieldOfNoReportTableIsRefused)
{
    DBDatabaseQuery query(m_data.get());
    ASSERT_EQ(query.prepare(true), Status::Ok);
    // Refused for its table, as SetUp adds only orders to the report. The second field names the
    // right table but a column it lacks, and both give the same status.
    RDDatabaseFieldDefinition elsewhere(nullptr, u"customers", u"customer_id", 4);
    EXPECT_EQ(query.addResultField(elsewhere), Status::FieldNotFound);
    EXPECT_EQ(query.addResultField(OrdersColumn(u"no_such_column")), Status::FieldNotFound);
}

TEST_F(DBDatabaseQuerySqliteTest, ALinkedValueBoundFromASavedRecordSelectsTheMatchingRows)
{
    const std::vector<Row> all = directly("SELECT customer_id FROM orders GROUP BY customer_id ORDER BY customer_id");
    ASSERT_GE(all.size(), 2u);
    const OrdersColumn order(u"order_id");
    const OrdersColumn customer(u"customer_id");
    // The main report's record: the linked field's value lies at offset 8.
    std::vector<uint8_t> record(32, 0xEE);
    // Two different customers, the lowest and the highest, show that the value is taken from the
    // record at each run and is not kept from the run before.
    for (const Row& wanted : {all.front(), all.back()}) {
        const auto id = static_cast<int32_t>(wanted[0]);
        // Fills bytes 8 to 11. Copied bytewise because the record is a plain byte buffer in which
        // an int32_t may not simply be assigned.
        std::memcpy(record.data() + 8, &id, sizeof id);
        DBDatabaseQuery query(m_data.get());
        ASSERT_EQ(query.prepare(true), Status::Ok);
        ASSERT_EQ(query.addResultField(order), Status::Ok);
        ASSERT_EQ(query.addResultField(customer), Status::Ok);
        ASSERT_EQ(query.addSortField(order, false), Status::Ok);

        // Each link pairs a field with the offset of its value in the record. The rows must be
        // those whose customer_id equals that value, as the WHERE clause below says.
        ASSERT_EQ(query.executeWithRecord({{&customer, 8}}, record.data(), record.size(), m_rowset, false, true),
            Status::Ok);

        const std::string sql = "SELECT order_id, customer_id FROM orders WHERE customer_id = " + std::to_string(id)
            + " ORDER BY order_id";
        const std::vector<Row> expected = directly(sql.c_str());
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(readAll(), expected) << "customer " << id;
    }
}

TEST_F(DBDatabaseQuerySqliteTest, ACancelWhileReadingEndsTheRecordsWithUserCancelled)
{
    DBDatabaseQuery query(m_data.get());
    ASSERT_EQ(query.prepare(true), Status::Ok);
    ASSERT_EQ(query.addResultField(OrdersColumn(u"order_id")), Status::Ok);
    ASSERT_EQ(query.execute(m_rowset, false, false), Status::Ok);
    bool atEnd = true;
    // One row is read first, so the cancel meets a rowset in the middle of its records. It also
    // leaves atEnd false, so the true expected at the end must have been set by the cancelled
    // call.
    ASSERT_EQ(m_rowset.moveNext(atEnd), Status::Ok);
    ASSERT_FALSE(atEnd);

    ASSERT_EQ(m_rowset.cancel(), Status::Ok);

    EXPECT_EQ(m_rowset.moveNext(atEnd), Status::UserCancelled);
    EXPECT_TRUE(atEnd);
}

TEST_F(DBDatabaseQuerySqliteTest, ClausesAHostChangedInTheReportsTextTakeThePlaceOfTheQuerysOwn)
{
    const OrdersColumn order(u"order_id");
    // Writes the text of a fresh query with one field under the overrides now in force. It answers
    // through a parameter because ASSERT needs a function without a return value; a failure inside
    // leaves only the lambda.
    const auto builtText = [&](CString& text) {
        DBDatabaseQuery query(m_data.get());
        ASSERT_EQ(query.prepare(true), Status::Ok);
        ASSERT_EQ(query.addResultField(order), Status::Ok);
        ASSERT_EQ(query.setClauseOverrides(m_data->getSQLClauseOverrides()), Status::Ok);
        CStringArray sql;
        ASSERT_EQ(query.getSqlTexts(sql), Status::Ok);
        ASSERT_EQ(sql.GetSize(), 1);
        text = sql.GetAt(0);
    };
    CString current;
    builtText(current);
    // The same text again switches nothing on.
    m_data->overrideSQLClauses(current + u"\r\n\r\n", current);
    EXPECT_EQ(m_data->getSQLClauseOverrides().whereChanged, 0);
    CString same;
    builtText(same);
    EXPECT_EQ(same, current);

    m_data->overrideSQLClauses(current + u" WHERE \"orders\".\"order_id\" < 4 ORDER BY \"orders\".\"order_id\" DESC",
        current);
    CString changed;
    builtText(changed);
    // The condition comes back in parentheses while the sort is taken as written. The rest of the
    // statement equals the text built without overrides.
    EXPECT_EQ(changed, current + u" WHERE (\"orders\".\"order_id\" < 4) ORDER BY \"orders\".\"order_id\" DESC");
    DBDatabaseQuery query(m_data.get());
    ASSERT_EQ(query.prepare(true), Status::Ok);
    ASSERT_EQ(query.addResultField(order), Status::Ok);
    ASSERT_EQ(query.setClauseOverrides(m_data->getSQLClauseOverrides()), Status::Ok);
    ASSERT_EQ(query.execute(m_rowset, false, true), Status::Ok);
    EXPECT_EQ(readAll(), directly("SELECT order_id FROM orders WHERE order_id < 4 ORDER BY order_id DESC"));

    // A clause that would end the statement never reaches the database.
    m_data->overrideSQLClauses(current + u" WHERE 1; DELETE FROM orders", current);
    DBDatabaseQuery refused(m_data.get());
    ASSERT_EQ(refused.prepare(true), Status::Ok);
    ASSERT_EQ(refused.addResultField(order), Status::Ok);
    ASSERT_EQ(refused.setClauseOverrides(m_data->getSQLClauseOverrides()), Status::Ok);
    // A rowset of its own, as m_rowset still belongs to the query before. The overrides are
    // accepted up to here, and the refusal is expected from execute.
    DBRowset notOpened;
    EXPECT_NE(refused.execute(notOpened, false, true), Status::Ok);
    // Counted over a separate connection, so it shows what the file holds. The sample has 3000
    // orders, and this number must follow if the sample changes.
    EXPECT_EQ(directly("SELECT COUNT(*) FROM orders"), std::vector<Row>{Row{3000}});
}

} // namespace
