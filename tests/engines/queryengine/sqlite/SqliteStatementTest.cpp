// A statement the engine prepares is one statement: what follows the first
// is refused rather than dropped unseen.
#include "engines/queryengine/sqlite/SqliteStatement.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"

#include <gtest/gtest.h>

using namespace sqlitetest;

namespace {

// Prepares texts on an empty in-memory database and checks the status, whether a handle is held
// afterwards, and the reason given when more than one statement is refused.
TEST(SqliteStatementTest, OnlyWhiteSpaceAndSemicolonsMayFollowTheStatement)
{
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &database), SQLITE_OK);
    const struct {
        const char* what;
        // A string with its own length, because one case holds a zero character: 9 characters up
        // to the semicolon, the zero, and 8 after it make 18. A plain pointer would end at the
        // zero and hide the rest.
        std::u16string sql;
        HRESULT result;
    } cases[] = {
        {"one statement", u"SELECT 1", S_OK},
        {"one ended", u"SELECT 1;", S_OK},
        {"one ended twice, then white space", u"SELECT 1 ; ;\r\n\t ", S_OK},
        {"a comment inside it", u"SELECT 1 -- the first", S_OK},
        {"a second statement", u"SELECT 1; SELECT 2", E_ACCESSDENIED},
        {"a second that writes", u"SELECT 1;DELETE FROM t", E_ACCESSDENIED},
        {"a comment after the end", u"SELECT 1; -- a note", E_ACCESSDENIED},
        {"a terminator, then more", std::u16string(u"SELECT 1;\0SELECT 2", 18), E_ACCESSDENIED},
        {"nothing", u"", E_FAIL},
        {"semicolons only", u" ; ;", E_FAIL},
        {"no statement SQLite knows", u"SELEKT 1", E_FAIL},
    };
    for (const auto& test : cases) {
        // Made anew for each case and destroyed before the database is closed; sqlite3_close
        // refuses while a prepared statement is left.
        SqliteStatement statement;
        EXPECT_EQ(statement.prepare(database, test.sql), test.result) << test.what;
        // A failed prepare must leave no handle, whichever failure it was.
        EXPECT_EQ(statement.handle() != nullptr, test.result == S_OK) << test.what;
        if (test.result == E_ACCESSDENIED) {
            EXPECT_EQ(statement.lastError(), u"The statement holds more than one statement.") << test.what;
        }
    }
    sqlite3_close(database);
}

} // namespace
