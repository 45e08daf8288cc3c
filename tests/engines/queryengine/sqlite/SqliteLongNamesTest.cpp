// A SQLite file whose schema holds a name longer than the engine reads: the
// name is passed over, the rest of the schema stays usable, and what was
// passed over is named, cut to a length a message can carry.
#include "engines/queryengine/sqlite/SqliteDatabase.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sqlitetest;

namespace {

// Builds a SQLite file with plain SQLite calls, some of its names past the 1024-unit limit, and
// reads it back through the engine at two levels. The catalog tests call SqliteDatabase directly
// and check both what is returned and the notice, which speaks of the latest read. The connection
// test goes through the COM interfaces, where the same notice arrives as error info. A separate
// test fixes how ShownSqliteName cuts a name, since the expected messages of the others are built
// with that function.
const std::u16string LongTable(1100, u't');
const std::u16string LongColumn(1100, u'c');
// 600 characters of two UTF-8 bytes each: 1,200 bytes, but 600 units.
const std::u16string WideButShort(600, u'\u00E9');
// 600 characters outside the basic plane: 1,200 units.
const std::u16string LongByPairs = [] {
    std::u16string name;
    for (int character = 0; character < 600; ++character)
        name += u"\U0001F600";
    return name;
}();

// Adds the quotes but doubles none inside the name, so it suits only names without a double quote,
// as those above are.
std::string quoted(const std::u16string& name)
{
    return "\"" + ToUtf8(name) + "\"";
}

// Each test gets a file of six tables. Two have names over the limit, LongTable with 1100 units
// and LongByPairs with 1200, which leaves the four the tests expect: child, normal, wide and
// WideButShort.
class SqliteLongNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = FromUtf8((m_folder.path() / "long.sqlite").string());
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(ToUtf8(m_path).c_str(), &database), SQLITE_OK);
        const std::string schema = "CREATE TABLE normal (id INTEGER PRIMARY KEY, name TEXT);"
                                   "INSERT INTO normal VALUES (1, 'first');"
                                   "CREATE TABLE " + quoted(LongTable) + " (a INTEGER);"
                                   "CREATE TABLE " + quoted(LongByPairs) + " (a INTEGER);"
                                   "CREATE TABLE " + quoted(WideButShort) + " (a INTEGER);"
                                   "CREATE TABLE wide (id INTEGER, " + quoted(LongColumn) + " TEXT, label TEXT);"
                                   "CREATE TABLE child (id INTEGER, "
                                   "normal_id INTEGER REFERENCES normal(id), "
                                   "long_id INTEGER REFERENCES " + quoted(LongTable) + "(a));";
        char* failure = nullptr;
        EXPECT_EQ(sqlite3_exec(database, schema.c_str(), nullptr, nullptr, &failure), SQLITE_OK) << failure;
        sqlite3_free(failure);
        // The writing handle is closed before the engine opens the same file, here for reading
        // only.
        sqlite3_close(database);
        std::u16string opened;
        ASSERT_EQ(SqliteDatabase::open(m_path, false, m_database, opened), S_OK) << ToUtf8(opened);
    }

    TemporaryFolder m_folder;
    std::u16string m_path;
    std::shared_ptr<SqliteDatabase> m_database;
};

// The count in the message is of UTF-16 units, so 600 pairs read as 1200 characters. With an x in
// front, 64 units would end on the first half of the 32nd pair; the cut moves back to 63 units,
// the x and 31 whole pairs.
TEST(SqliteShownName, ALongNameIsCutWithItsLengthAndNeverInsideASurrogatePair)
{
    const std::u16string pairs = LongByPairs;
    const struct {
        const char* what;
        std::u16string name;
        std::u16string shown;
    } cases[] = {
        {"a short name", u"orders", u"orders"},
        {"one of exactly 64 units", std::u16string(64, u'x'), std::u16string(64, u'x')},
        {"a long name", LongTable, std::u16string(64, u't') + u"\u2026 (1100 characters)"},
        {"pairs that end at the cut", pairs, pairs.substr(0, 64) + u"\u2026 (1200 characters)"},
        {"a pair across the cut", u"x" + pairs, u"x" + pairs.substr(0, 62) + u"\u2026 (1201 characters)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownSqliteName(c.name), c.shown) << c.what;
}

// Every read is followed by its own check of the notice, because the next read replaces it. The
// order of the calls therefore matters.
TEST_F(SqliteLongNamesTest, TheCatalogPassesOverNamesTooLongAndKeepsTheRest)
{
    std::vector<std::u16string> names;
    ASSERT_EQ(m_database->tableNames(names), S_OK);
    // The names come back sorted, not in the order of creation. WideButShort stays although it
    // takes 1,200 bytes in UTF-8: the limit counts units, and it has 600.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"child", u"normal", u"wide", WideButShort}));
    EXPECT_EQ(m_database->catalogNotice(),
        u"The table name " + ShownSqliteName(LongTable)
            + u" and 1 more name are longer than the 1024 characters a name may have here: they were passed over.");

    std::vector<SqliteColumnSchema> columns;
    ASSERT_EQ(m_database->declaredColumns(u"wide", columns), S_OK);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, u"id");
    EXPECT_EQ(columns[1].name, u"label");
    EXPECT_EQ(m_database->catalogNotice(),
        u"The column name " + ShownSqliteName(LongColumn)
            + u" in the table wide is longer than the 1024 characters a name may have here: it was passed over.");

    // The key on long_id is left out because the table it points to was passed over; the key on
    // normal_id in the same table survives.
    std::vector<QEForeignKey> keys;
    ASSERT_EQ(m_database->foreignKeys(u"child", keys), S_OK);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].fromColumn, u"normal_id");
    EXPECT_EQ(keys[0].toTable, u"normal");
    EXPECT_NE(m_database->catalogNotice().find(ShownSqliteName(LongTable)), std::u16string::npos);

    // A read that passes over nothing says nothing.
    ASSERT_EQ(m_database->declaredColumns(u"normal", columns), S_OK);
    EXPECT_EQ(m_database->catalogNotice(), u"");
}

TEST_F(SqliteLongNamesTest, TheOtherTablesOfTheFileCanBeListedAndAdded)
{
    ComPtr<SqliteEngine> engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    // Starts as a failure, so that the check below cannot pass on a value that was never set.
    HRESULT connected = E_FAIL;
    ComPtr<IQEConnection> connection = connectTo(engine.get(), m_path, &connected);
    ASSERT_EQ(connected, S_OK);

    ComPtr<IQECollection> tables;
    // S_FALSE is still a success: the collection is filled and usable, and the error info tells
    // what is absent from it.
    ASSERT_EQ(connection->getTables(tables.out()), S_FALSE);
    EXPECT_NE(errorInfoText().find(ShownSqliteName(LongTable)), std::u16string::npos);
    LONG count = 0;
    ASSERT_EQ(tables->getCount(&count), S_OK);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(item<IQETable>(tables.get(), u"normal", IID_IQETable));

    ComPtr<IQETable> normal;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"normal", u"", 1, 0, normal.out()), S_OK);
    EXPECT_TRUE(fieldOf(normal.get(), u"name"));
    ComPtr<IQETable> wide;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"wide", u"", 1, 0, wide.out()), S_OK);
    EXPECT_TRUE(fieldOf(wide.get(), u"label"));
    EXPECT_FALSE(fieldOf(wide.get(), LongColumn));

    // Asking for a passed-over table by its full name fails like asking for an unknown one, but
    // the message goes on to give the reason.
    ComPtr<IQETable> passedOver;
    EXPECT_EQ(connection->addTable(nullptr, nullptr, LongTable.c_str(), u"", 1, 0, passedOver.out()),
        DISP_E_BADINDEX);
    const std::u16string message = errorInfoText();
    // SQLite's own text for a call that went well is "not an error". No SQLite call need fail
    // here, so that text must not end up in the message.
    EXPECT_EQ(message.find(u"not an error"), std::u16string::npos);
    EXPECT_EQ(message,
        u"The database has no table " + ShownSqliteName(LongTable) + u". The table name " + ShownSqliteName(LongTable)
            + u" and 1 more name are longer than the 1024 characters a name may have here: they were passed over.");
}

} // namespace
