// A table of the SQLite engine compared with a schema changed under it: the
// change words name what changed, the table takes the new columns over, and
// the fields of columns that stayed as they were are the same objects.
#include "engines/queryengine/sqlite/SqliteTable.h"

#include "engines/queryengine/QueryEngineResults.h"

#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace sqlitetest;

namespace {

// The starting values are ones no comparison below expects, so an answer that verify leaves
// unwritten cannot pass for 0, the word for no change.
struct VerifyAnswers {
    HRESULT result = E_FAIL;
    LONG table = -1;
    LONG fields = -1;
    LONG parameters = -1;
};

// Each test gets its own database file and a table object made while the first, three-column
// schema stands. It then changes the file with run, calls verify and looks at the answers and the
// fields.
class SqliteTableVerify : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = (m_folder.path() / "shop.sqlite").string();
        run("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20), price CURRENCY);");
        m_connection = connectTo(m_engine.get(), FromUtf8(m_path));
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"items", u"", 1, 0, m_table.out()), S_OK);
        // Asks for a field before a test changes the file, so the fields have already been used
        // under the first schema.
        ASSERT_TRUE(fieldOf(m_table.get(), u"id"));
    }
    // Works through a SQLite connection of its own, opened and closed here, so the engine's
    // connection meets the change as one made from outside.
    void run(const char* sql) const
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
        sqlite3_close(database);
    }
    VerifyAnswers verify(LONG option = QEVerifyFields) const
    {
        VerifyAnswers answers;
        VARIANT values;
        VariantInit(&values);
        VARIANT fifth;
        VariantInit(&fifth);
        answers.result =
            m_table->verify(values, option, &answers.table, &answers.fields, &answers.parameters, &fifth);
        EXPECT_EQ(fifth.vt, VT_EMPTY);
        return answers;
    }
    // The count stays -1, which no test expects, if getCount writes nothing.
    LONG fieldCount() const
    {
        ComPtr<IQECollection> fields;
        LONG count = -1;
        m_table->getFields(fields.out());
        fields->getCount(&count);
        return count;
    }

    // Members are destroyed in reverse order, so the table, the connection and the engine are
    // released before the folder with the database goes.
    TemporaryFolder m_folder;
    std::string m_path;
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_table;
};

struct ColumnChange {
    const char* name;
    const char* sql;
    LONG fields;
    LONG count;
};

class ColumnChanges : public SqliteTableVerify, public ::testing::WithParamInterface<ColumnChange> {};

TEST_P(ColumnChanges, AreNamedInTheFieldWordAndTakenOver)
{
    // Holding the old field through the change keeps its address from being reused, so equal
    // pointers at the end do mean the same object.
    const ComPtr<IDispatch> id = fieldOf(m_table.get(), u"id");
    run(GetParam().sql);
    const VerifyAnswers answers = verify();
    ASSERT_EQ(answers.result, S_OK);
    EXPECT_EQ(answers.table, 0);
    EXPECT_EQ(answers.fields, GetParam().fields);
    EXPECT_EQ(answers.parameters, 0);
    EXPECT_EQ(fieldCount(), GetParam().count);
    // The unchanged column keeps its field.
    EXPECT_EQ(fieldOf(m_table.get(), u"id").get(), id.get());
}

// "None" is the control row. Columns are matched by name, so a rename counts as one column removed
// and one added, and the count stays 3. SQLite cannot alter a column's type in place, so the last
// two rows build a new table and give it the old name. The row names become parts of test names
// and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(EachChange, ColumnChanges,
    ::testing::Values(ColumnChange{"None", "SELECT 1;", 0, 3},
        ColumnChange{"Removed", "ALTER TABLE items DROP COLUMN price;", QEFieldRemoved, 2},
        ColumnChange{"Added", "ALTER TABLE items ADD COLUMN stock INTEGER;", QEFieldAdded, 4},
        ColumnChange{"Renamed", "ALTER TABLE items RENAME COLUMN name TO title;", QEFieldRemoved | QEFieldAdded, 3},
        ColumnChange{"Retyped",
            "CREATE TABLE i2 (id INTEGER PRIMARY KEY, name VARCHAR(20), price VARCHAR(10)); DROP TABLE items;"
            " ALTER TABLE i2 RENAME TO items;",
            QEFieldRetyped, 3},
        ColumnChange{"Resized",
            "CREATE TABLE i2 (id INTEGER PRIMARY KEY, name VARCHAR(40), price CURRENCY); DROP TABLE items;"
            " ALTER TABLE i2 RENAME TO items;",
            QEFieldResized, 3}),
    [](const ::testing::TestParamInfo<ColumnChange>& info) { return std::string(info.param.name); });

// A missing table is an answer, not a failure: the call gives S_OK, the table word tells it, and
// the three fields stay.
TEST_F(SqliteTableVerify, ATableThatIsGoneIsSaidToBeMissingAndKeepsItsFields)
{
    run("DROP TABLE items;");
    const VerifyAnswers answers = verify();
    ASSERT_EQ(answers.result, S_OK);
    EXPECT_EQ(answers.table, QETableMissing);
    EXPECT_EQ(answers.fields, 0);
    EXPECT_EQ(fieldCount(), 3);
}

// The file has two columns by now, yet the table still shows three: without the option, verify
// neither reports nor takes over the change.
TEST_F(SqliteTableVerify, WithoutTheFieldOptionOnlyTheTableIsCompared)
{
    run("ALTER TABLE items DROP COLUMN price;");
    const VerifyAnswers answers = verify(0);
    ASSERT_EQ(answers.result, S_OK);
    EXPECT_EQ(answers.fields, 0);
    EXPECT_EQ(fieldCount(), 3);
}

TEST_F(SqliteTableVerify, ARetiredFieldStillNamesItsTable)
{
    const ComPtr<IDispatch> price = fieldOf(m_table.get(), u"price");
    run("ALTER TABLE items DROP COLUMN price;");
    // This call is what retires the field; the reference in price keeps the object alive after the
    // table has dropped it.
    ASSERT_EQ(verify().fields, QEFieldRemoved);
    auto column = ComPtr<IQEField>::query(price.get(), IID_IQEField);
    ASSERT_TRUE(column);
    ComPtr<IQETable> table;
    ASSERT_EQ(column->getTable(table.out()), S_OK);
    EXPECT_EQ(table.get(), m_table.get());
}

} // namespace
