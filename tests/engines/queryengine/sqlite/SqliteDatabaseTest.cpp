// What the SQLite driver's database accepts as a command of a report: one
// read-only query without parameters that stays one when the engine's
// queries put it in parentheses. A refusal is told apart from a command
// SQLite cannot prepare, and a statement of more than one is refused with
// its reason.
#include "engines/queryengine/sqlite/SqliteDatabase.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"

#include <gtest/gtest.h>

using namespace sqlitetest;

namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::u16string failure;
        ASSERT_EQ(SqliteDatabase::open(sampleDatabase(), false, m_database, failure), S_OK) << ToUtf8(failure);
    }

    std::shared_ptr<SqliteDatabase> m_database;
};

TEST_F(SqliteDatabaseTest, ACommandIsOneQueryThatStaysOneInParentheses)
{
    const struct {
        const char* what;
        const char16_t* command;
        HRESULT result;
    } cases[] = {
        {"a query", u"SELECT order_id FROM orders", S_OK},
        {"a query with a comment ended inside it", u"SELECT order_id /* the key */ FROM orders", S_OK},
        {"a query whose last line is a comment, ended", u"SELECT order_id FROM orders -- all\n", S_OK},
        {"two statements", u"SELECT 1; SELECT 2", E_ACCESSDENIED},
        {"a write", u"DELETE FROM orders", E_ACCESSDENIED},
        {"a statement that is not a query", u"ANALYZE", E_ACCESSDENIED},
        {"a parameter", u"SELECT order_id FROM orders WHERE order_id = @id", E_ACCESSDENIED},
        // Put in parentheses, the comment would take in the query's text
        // after it: another command's text could end it and add its own.
        {"a block comment left open", u"SELECT order_id FROM orders /* open", E_ACCESSDENIED},
        {"a line comment at the end", u"SELECT order_id FROM orders -- all", E_ACCESSDENIED},
        {"a table that is not there", u"SELECT a FROM nothing", E_INVALIDARG},
        {"no statement", u"  ", E_INVALIDARG},
    };
    for (const auto& test : cases) {
        std::vector<QEColumnSchema> columns;
        std::u16string failure;
        EXPECT_EQ(m_database->commandColumns(test.command, columns, failure), test.result)
            << test.what << ": " << ToUtf8(failure);
        EXPECT_EQ(failure.empty(), test.result == S_OK) << test.what;
    }
}

TEST_F(SqliteDatabaseTest, APreparedStatementOfMoreThanOneIsRefusedWithItsReason)
{
    std::unique_ptr<QEDriverStatement> statement;
    std::u16string failure;
    EXPECT_EQ(m_database->prepare(u"SELECT 1; SELECT 2", statement, failure), E_ACCESSDENIED);
    EXPECT_FALSE(statement);
    EXPECT_EQ(failure, u"The statement holds more than one statement.");
    ASSERT_EQ(m_database->prepare(u"SELECT 1;", statement, failure), S_OK) << ToUtf8(failure);
    EXPECT_TRUE(statement);
}

TEST(SqliteFileNameTest, AReportsPathIsNeverReadAsAUri)
{
    const struct {
        const char16_t* path;
        const char* opened;
    } cases[] = {
        {u"file:/tmp/sales.db?mode=rwc", "./file:/tmp/sales.db?mode=rwc"},
        {u"FILE::memory:", "./FILE::memory:"},
        {u"/tmp/file:sales.db", "/tmp/file:sales.db"},
        {u"files.db", "files.db"},
        {u"fil", "fil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainSqliteFileName(c.path), c.opened) << ToUtf8(c.path);
    // As a URI this would open an empty database in memory instead of
    // saying that no such file is there.
    std::shared_ptr<SqliteDatabase> database;
    std::u16string failure;
    EXPECT_EQ(SqliteDatabase::open(u"file::memory:?cache=shared", false, database, failure), QE_E_LOGON_REQUIRED);
    EXPECT_FALSE(database);
    // Whoever meant the URI is told to give the file's path.
    EXPECT_EQ(failure, u"file::memory:?cache=shared: a file: URI is not taken as a database path; give the file's "
                       u"path.");
    EXPECT_EQ(SqliteUriRefusal(u"/tmp/file:sales.db"), u"");
    EXPECT_EQ(SqliteUriRefusal(u"files.db"), u"");
}

} // namespace
