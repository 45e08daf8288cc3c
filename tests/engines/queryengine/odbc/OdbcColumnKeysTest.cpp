// What an ODBC source says of a table's keys: the primary key's columns,
// the one column of a unique index, the columns of other indexes (the
// table's statistics row left out), each column once by its strongest mark;
// read from a driver manager of the test's own, and from the private
// PostgreSQL server's sample data through its driver.
#include "engines/queryengine/odbc/OdbcDatabase.h"
#include "platform/base/Utf.h"
#include "tests/engines/queryengine/odbc/FakeDriverManager.h"
#include "tests/engines/queryengine/odbc/OdbcTestServer.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using fakeodbc::CatalogRow;
using Marks = std::map<std::string, LONG>;

Marks columnMarksOf(OdbcDatabase& database, const std::u16string& table)
{
    std::vector<QEColumnKey> keys;
    EXPECT_EQ(database.columnKeys(table, keys), S_OK);
    Marks marks;
    for (const QEColumnKey& key : keys)
        EXPECT_TRUE(marks.emplace(ToUtf8(key.column), key.mark).second) << ToUtf8(key.column) << " twice";
    return marks;
}

CatalogRow indexRow(const std::u16string& index, const std::u16string& column, bool unique)
{
    return {{{6, index}, {9, column}}, {{4, unique ? SQL_FALSE : SQL_TRUE}, {7, SQL_INDEX_OTHER}}};
}

TEST(OdbcColumnKeysTest, TheDriversKeysAndIndexesGiveEachColumnItsStrongestMark)
{
    fakeodbc::FakeDriverManager driverManager;
    std::shared_ptr<OdbcDatabase> database;
    std::u16string failure;
    ASSERT_EQ(OdbcDatabase::open(u"DSN=fake", false, database, failure), S_OK) << ToUtf8(failure);
    fakeodbc::catalog().primaryKeys = {{{{4, u"id"}}, {}}};
    // The table's statistics row names no column; code is unique alone and
    // also in a second index; city and country are unique only together.
    fakeodbc::catalog().statistics = {{{}, {{7, SQL_TABLE_STAT}}}, indexRow(u"by_code", u"code", true),
        indexRow(u"by_place", u"city", true), indexRow(u"by_place", u"country", true),
        indexRow(u"by_name", u"name", false), indexRow(u"by_name", u"code", false), indexRow(u"pkey", u"id", true)};
    EXPECT_EQ(columnMarksOf(*database, u"buyers"), (Marks{{"id", QEColumnKey::Primary}, {"code", QEColumnKey::Unique},
                                                 {"city", QEColumnKey::Indexed}, {"country", QEColumnKey::Indexed},
                                                 {"name", QEColumnKey::Indexed}}));
    fakeodbc::catalog() = fakeodbc::Catalog();
    EXPECT_EQ(columnMarksOf(*database, u"heap"), Marks{});
}

TEST(OdbcColumnKeysTest, ThePostgreSqlSampleGivesItsPrimaryKeysAndForeignKeys)
{
    const auto server = odbctest::serverConnectionText();
    if (!server)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
    std::shared_ptr<OdbcDatabase> database;
    std::u16string failure;
    ASSERT_EQ(OdbcDatabase::open(*server, false, database, failure), S_OK) << ToUtf8(failure);
    EXPECT_EQ(columnMarksOf(*database, u"customers"), (Marks{{"customer_id", QEColumnKey::Primary}}));
    EXPECT_EQ(columnMarksOf(*database, u"order_lines"),
        (Marks{{"order_id", QEColumnKey::Primary}, {"line_number", QEColumnKey::Primary}}));
    std::vector<QEForeignKey> keys;
    ASSERT_EQ(database->foreignKeys(u"orders", keys), S_OK);
    std::map<std::string, std::string> pointing;
    for (const QEForeignKey& key : keys)
        pointing[ToUtf8(key.fromColumn)] = ToUtf8(key.toTable + u"." + key.toColumn);
    EXPECT_EQ(pointing, (std::map<std::string, std::string>{
                            {"customer_id", "customers.customer_id"}, {"employee_id", "employees.employee_id"}}));
}

} // namespace
