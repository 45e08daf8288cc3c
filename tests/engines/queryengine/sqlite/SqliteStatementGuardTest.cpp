// The guard on every SQLite connection the engine opens: what a statement
// may do on a database file opened writable, whatever text a report brings,
// and that the engine's own reads of the schema, an FTS3 table's among
// them, still pass.
#include "engines/queryengine/sqlite/SqliteStatementGuard.h"

#include "engines/queryengine/sqlite/SqliteDatabase.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace sqlitetest;

namespace {

// Builds a database file with plain SQLite, reopens it writable through SqliteDatabase, and checks
// which statements that connection lets through. SetUp needs the raw handle because the guarded
// connection refuses CREATE and INSERT. prepareAndRun takes a text through preparing and stepping,
// while rowsOf goes back to the file by its path, so a test can compare what the engine answered
// with what the file holds. The later tests look at the refusal's status and text, at the schema
// reads, and at the settings on the connection itself.
class SqliteStatementGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = (m_folder.path() / "guarded.sqlite").string();
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &database), SQLITE_OK);
        // SQLite stores a view's text without resolving the functions in it, so leak can be
        // created here and reaches fts3_tokenizer when a statement selects from it. The foreign
        // key in notes and the one row in items are what later checks read back.
        EXPECT_EQ(sqlite3_exec(database,
                      "CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20));"
                      "CREATE TABLE notes (id INTEGER PRIMARY KEY, item INTEGER REFERENCES items (id));"
                      "CREATE VIRTUAL TABLE words USING fts3(x);"
                      "CREATE VIEW leak AS SELECT fts3_tokenizer('simple') AS a;"
                      "INSERT INTO items VALUES (1, 'bolt'); INSERT INTO words VALUES ('hello world');",
                      nullptr, nullptr, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(database);
        sqlite3_close(database);
        std::u16string failure;
        // Opened writable, so that a refused write is the guard's doing and not that of a
        // read-only file.
        ASSERT_EQ(SqliteDatabase::open(FromUtf8(m_path), true, m_database, failure), S_OK) << ToUtf8(failure);
    }
    // What preparing `sql` on the open database answers, and when it is
    // prepared what running it to the end does.
    HRESULT prepareAndRun(const std::u16string& sql, std::u16string& failure) const
    {
        std::unique_ptr<QEDriverStatement> statement;
        // A refusal at preparing returns here, before the statement pointer is used; one that
        // comes while running is returned by the loop below.
        if (const HRESULT result = m_database->prepare(sql, statement, failure); FAILED(result))
            return result;
        // Starts true so that at least one step runs. For one matching row the first step leaves
        // it true, the second clears it, and S_OK comes back.
        bool row = true;
        HRESULT result = S_OK;
        while (row && SUCCEEDED(result))
            result = statement->step(row);
        return result;
    }
    // Reads by path and not through m_database, so the answer does not depend on the connection
    // under test.
    std::string rowsOf(const char* sql) const { return rowsText(sqliteRows(FromUtf8(m_path), FromUtf8(sql))); }
    static std::string rowsText(const Rows& rows)
    {
        // Ends each value with a semicolon and puts nothing more between rows: the row (1, 'bolt')
        // becomes "1;bolt;".
        std::string text;
        for (const auto& row : rows)
            for (const std::string& value : row)
                text += value + ";";
        return text;
    }

    // Declared before m_database: members are destroyed in reverse order, so the fixture lets go
    // of the database before its folder.
    TemporaryFolder m_folder;
    std::string m_path;
    std::shared_ptr<SqliteDatabase> m_database;
};

// One statement and its verdict: allowed means S_OK up to the last row, not allowed means a
// failure at preparing or at a step.
struct GuardCase {
    const char* what;
    const char16_t* sql;
    bool allowed;
};

TEST_F(SqliteStatementGuardTest, AWritableConnectionRunsOnlyReads)
{
    // The cases share one connection and one file, so a write that got through would stay and show
    // in the checks after the loop.
    const GuardCase cases[] = {
        {"a plain select", u"SELECT name FROM items WHERE id = 1", true},
        {"the engine's pragma_table_info", u"SELECT name, type FROM pragma_table_info('items') ORDER BY cid", true},
        {"the engine's pragma_foreign_key_list", u"SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list('notes')",
            true},
        {"the engine's pragma_index_list and pragma_index_info",
            u"SELECT info.name FROM pragma_index_list('items') AS list, pragma_index_info(list.name) AS info", true},
        {"an FTS3 table searched", u"SELECT x FROM words WHERE words MATCH 'hello'", true},
        {"a recursive query", u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) SELECT i FROM n",
            true},
        {"attach", u"ATTACH DATABASE 'other.sqlite' AS other", false},
        {"detach", u"DETACH DATABASE main", false},
        {"insert", u"INSERT INTO items VALUES (2, 'nut')", false},
        {"update", u"UPDATE items SET name = 'screw'", false},
        {"delete", u"DELETE FROM items", false},
        {"create", u"CREATE TABLE more (a)", false},
        {"create virtual", u"CREATE VIRTUAL TABLE tokens USING fts3tokenize(simple)", false},
        {"drop", u"DROP TABLE items", false},
        {"alter", u"ALTER TABLE items ADD COLUMN size INTEGER", false},
        {"transaction", u"BEGIN", false},
        {"pragma writable_schema", u"PRAGMA writable_schema = 1", false},
        {"a pragma the engine does not use", u"PRAGMA journal_mode = DELETE", false},
        {"a pragma read through a table", u"SELECT file FROM pragma_database_list", false},
        {"load_extension", u"SELECT load_extension('/nonexistent/library')", false},
        {"fts3_tokenizer asked an address", u"SELECT fts3_tokenizer('simple')", false},
        {"fts3_tokenizer given an address", u"SELECT FTS3_TOKENIZER('simple', x'4141414141414141')", false},
        {"fts3_tokenizer in a subquery", u"SELECT * FROM (SELECT fts3_tokenizer('porter') AS a)", false},
        {"fts3_tokenizer in the database's view", u"SELECT a FROM leak", false},
    };
    for (const GuardCase& test : cases) {
        std::u16string failure;
        const HRESULT result = prepareAndRun(test.sql, failure);
        if (test.allowed) {
            EXPECT_EQ(result, S_OK) << test.what << ": " << ToUtf8(failure);
        } else {
            // Takes whatever failure comes, at either stage; the exact status is the next test's
            // concern.
            EXPECT_TRUE(FAILED(result)) << test.what;
        }
    }
    // The untouched row answers three cases at once: no 'nut' was inserted, no name became
    // 'screw', and nothing was deleted.
    EXPECT_EQ(rowsOf("SELECT id, name FROM items"), "1;bolt;");
    // These are the names the two create cases would have added to the schema.
    EXPECT_EQ(rowsOf("SELECT count(*) FROM sqlite_schema WHERE name IN ('more', 'tokens')"), "0;");
    EXPECT_FALSE(std::filesystem::exists(m_folder.path() / "other.sqlite"));
}

// The function's refusal must name the function, so that a reader of the failure learns what was
// wrong; for the write, SQLite's general wording is enough.
TEST_F(SqliteStatementGuardTest, ARefusalAtPreparingIsAccessDeniedWithSqlitesReason)
{
    std::u16string failure;
    EXPECT_EQ(prepareAndRun(u"SELECT fts3_tokenizer('simple')", failure), E_ACCESSDENIED);
    EXPECT_NE(failure.find(u"fts3_tokenizer"), std::u16string::npos) << ToUtf8(failure);
    EXPECT_EQ(prepareAndRun(u"DELETE FROM items", failure), E_ACCESSDENIED);
    EXPECT_NE(failure.find(u"not authorized"), std::u16string::npos) << ToUtf8(failure);
}

TEST_F(SqliteStatementGuardTest, TheEnginesSchemaReadsPassOnAnFts3Table)
{
    std::vector<std::u16string> names;
    ASSERT_EQ(m_database->tableNames(names), S_OK);
    EXPECT_NE(std::find(names.begin(), names.end(), u"words"), names.end());
    std::vector<QEColumnSchema> columns;
    ASSERT_EQ(m_database->columns(u"words", columns), S_OK) << ToUtf8(m_database->lastError());
    // FTS3 also declares hidden columns, one of them named like the table. A count of 1 shows that
    // the engine reports the declared x without them.
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].name, u"x");
    std::vector<QEForeignKey> keys;
    ASSERT_EQ(m_database->foreignKeys(u"notes", keys), S_OK);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].toColumn, u"id");
}

TEST_F(SqliteStatementGuardTest, EverySettingIsOn)
{
    // Defensive mode is expected on and the other three settings off, so the value differs from
    // entry to entry.
    const struct {
        int option;
        int value;
    } settings[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1}, {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0}, {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0}};
    for (const auto& setting : settings) {
        // Neither 0 nor 1, so a value that was not written cannot pass for a setting.
        int value = -1;
        // Passing -1 asks SQLite for the present value without changing it.
        ASSERT_EQ(sqlite3_db_config(m_database->handle(), setting.option, -1, &value), SQLITE_OK);
        EXPECT_EQ(value, setting.value) << setting.option;
    }
}

} // namespace
