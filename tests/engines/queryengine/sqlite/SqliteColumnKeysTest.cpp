// What a SQLite file says of a table's keys: the primary key's columns (a
// rowid alias, which has no index, too), the one column of a unique index,
// the columns of other indexes, each column once by its strongest mark, an
// expression's part of an index never; a table whose name needs quoting is
// read as well, and the table's object answers the same through its keys.
#include "engines/queryengine/sqlite/SqliteDatabase.h"

#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/IQETableKeys.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/com/ComPtr.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace sqlitetest;

namespace {

std::map<std::string, LONG> marksOf(const std::vector<QEColumnKey>& keys)
{
    std::map<std::string, LONG> marks;
    for (const QEColumnKey& key : keys)
        EXPECT_TRUE(marks.emplace(ToUtf8(key.column), key.mark).second) << ToUtf8(key.column) << " twice";
    return marks;
}

class SqliteColumnKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = FromUtf8((m_folder.path() / "keys.sqlite").string());
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(ToUtf8(m_path).c_str(), &database), SQLITE_OK);
        const char* schema =
            "CREATE TABLE buyers (id INTEGER PRIMARY KEY, code TEXT, name TEXT, city TEXT, country TEXT, note TEXT);"
            "CREATE UNIQUE INDEX buyers_code ON buyers (code);"
            "CREATE UNIQUE INDEX buyers_place ON buyers (city, country);"
            "CREATE INDEX buyers_name ON buyers (name, code);"
            "CREATE INDEX buyers_note ON buyers (lower(note));"
            "CREATE TABLE sales (buyer INTEGER REFERENCES buyers (id), line INTEGER, amount REAL,"
            " PRIMARY KEY (buyer, line));"
            "CREATE TABLE \"odd \"\"name\"\"; DROP TABLE buyers\" (\"key\" INTEGER UNIQUE, plain TEXT);"
            "CREATE TABLE heap (a INTEGER, b TEXT);";
        char* failure = nullptr;
        EXPECT_EQ(sqlite3_exec(database, schema, nullptr, nullptr, &failure), SQLITE_OK) << failure;
        sqlite3_free(failure);
        sqlite3_close(database);
        std::u16string opened;
        ASSERT_EQ(SqliteDatabase::open(m_path, false, m_database, opened), S_OK) << ToUtf8(opened);
    }

    std::map<std::string, LONG> marks(const std::u16string& table)
    {
        std::vector<QEColumnKey> keys;
        EXPECT_EQ(m_database->columnKeys(table, keys), S_OK);
        return marksOf(keys);
    }

    TemporaryFolder m_folder;
    std::u16string m_path;
    std::shared_ptr<SqliteDatabase> m_database;
};

TEST_F(SqliteColumnKeysTest, EachIndexedColumnCarriesItsStrongestMark)
{
    using Marks = std::map<std::string, LONG>;
    // code: unique alone, and in a second index; city and country: unique
    // together only; name: indexed; note: only through an expression.
    EXPECT_EQ(marks(u"buyers"), (Marks{{"id", QEColumnKey::Primary}, {"code", QEColumnKey::Unique},
                                    {"city", QEColumnKey::Indexed}, {"country", QEColumnKey::Indexed},
                                    {"name", QEColumnKey::Indexed}}));
    EXPECT_EQ(marks(u"sales"), (Marks{{"buyer", QEColumnKey::Primary}, {"line", QEColumnKey::Primary}}));
    EXPECT_EQ(marks(u"odd \"name\"; DROP TABLE buyers"), (Marks{{"key", QEColumnKey::Unique}}));
    EXPECT_EQ(marks(u"heap"), Marks{});
    EXPECT_EQ(marks(u"nowhere"), Marks{});
    // The odd name was read, never run: buyers is still there.
    EXPECT_EQ(marks(u"buyers").size(), 5u);
}

TEST_F(SqliteColumnKeysTest, ATableOfTheReportAnswersItsKeysAndForeignKeys)
{
    auto engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    HRESULT connected = E_FAIL;
    ComPtr<IQEConnection> connection = connectTo(engine.get(), m_path, &connected);
    ASSERT_EQ(connected, S_OK);
    ComPtr<IQETable> sales;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"sales", u"s", 1, 0, sales.out()), S_OK);
    ComPtr<IQETableKeys> keys;
    ASSERT_EQ(sales->QueryInterface(IID_IQETableKeys, reinterpret_cast<void**>(keys.out())), S_OK);
    std::vector<QEColumnKey> columns;
    ASSERT_EQ(keys->getColumnKeys(columns), S_OK);
    EXPECT_EQ(marksOf(columns).size(), 2u);
    std::vector<QEForeignKey> foreign;
    ASSERT_EQ(keys->getForeignKeys(foreign), S_OK);
    ASSERT_EQ(foreign.size(), 1u);
    EXPECT_EQ(foreign[0].fromColumn, u"buyer");
    EXPECT_EQ(foreign[0].toTable, u"buyers");
    EXPECT_EQ(foreign[0].toColumn, u"id");
}

} // namespace
