// The lmdb_odbc driver's catalog, read from a driver manager of the test's
// own that hands out texts in parts as a driver does: a table or column
// name up to the engine's 1024 characters is read whole, and a longer one
// is passed over, never cut into a name the source does not have, with a
// notice that names it.
#include "engines/queryengine/odbc/OdbcDatabase.h"
#include "platform/base/Utf.h"
#include "tests/engines/queryengine/odbc/FakeDriverManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using fakeodbc::CatalogRow;

// Builds a name of exactly that many units, the first telling the names of a test apart:
// nameOf(u'l', 1024) is an l and 1023 x. It needs at least one unit, as units - 1 would wrap
// around at 0.
std::u16string nameOf(char16_t first, size_t units)
{
    return first + std::u16string(units - 1, u'x');
}

// Fills just the table's name, column 3 of what SQLTables answers. The fake gives every other
// column as null, so the reader has to manage without a type or remarks.
CatalogRow tableRow(const std::u16string& name)
{
    return {{{3, name}}, {}};
}

// The keys are the column numbers of SQLColumns: table, column and type name as texts, the type
// code and size as numbers, which the fake looks up in a map of their own.
CatalogRow columnRow(const std::u16string& table, const std::u16string& column, const std::u16string& type)
{
    return {{{3, table}, {4, column}, {6, type}}, {{5, SQL_VARCHAR}, {7, 40}}};
}

class OdbcCatalogNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::u16string failure;
        ASSERT_EQ(OdbcDatabase::open(u"DSN=fake", false, m_database, failure), S_OK) << ToUtf8(failure);
    }

    std::vector<std::u16string> columnNames(const std::u16string& table)
    {
        std::vector<QEColumnSchema> columns;
        EXPECT_EQ(m_database->columns(table, columns), S_OK);
        std::vector<std::u16string> names;
        for (const QEColumnSchema& column : columns)
            names.push_back(column.name);
        return names;
    }

    // Declared before the database so that it is installed before SetUp() opens the connection and
    // destroyed after the database has let go of its handles.
    fakeodbc::FakeDriverManager m_driverManager;
    std::shared_ptr<OdbcDatabase> m_database;
};

TEST_F(OdbcCatalogNamesTest, ATableNameOfTheMostCharactersIsWholeAndALongerOneIsPassedOverAndSaid)
{
    const std::u16string longest = nameOf(u'l', 1024);
    const std::u16string tooLong = nameOf(u't', 1500);
    fakeodbc::catalog().tables = {tableRow(u"orders"), tableRow(tooLong), tableRow(longest)};
    std::vector<std::u16string> names;
    ASSERT_EQ(m_database->tableNames(names), S_OK);
    // The list comes sorted by name and not in the catalog's order, which had orders first.
    EXPECT_EQ(names, (std::vector<std::u16string>{longest, u"orders"}));
    // The notice quotes the first 64 characters but counts all 1500, so the length of the whole
    // name has to be known although it is not kept.
    EXPECT_EQ(m_database->catalogNotice(), u"The table name " + nameOf(u't', 64) + u"\u2026 (1500 characters) is "
                                               u"longer than the 1024 characters a name may have here: it was "
                                               u"passed over.");
}

TEST_F(OdbcCatalogNamesTest, AViewIsListedAsAViewWithItsRemarksAndANameListedTwiceOnce)
{
    // The view stands first here and second in the result, again by name, and the repeated orders
    // row must leave one table.
    fakeodbc::catalog().tables = {{{{3, u"totals"}, {4, u"VIEW"}, {5, u"Sums by month"}}, {}},
        {{{3, u"orders"}, {4, u"TABLE"}}, {}}, {{{3, u"orders"}, {4, u"TABLE"}}, {}}};
    std::vector<QECatalogTable> tables;
    ASSERT_EQ(m_database->catalogTables(tables), S_OK);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].name, u"orders");
    EXPECT_EQ(tables[0].kind, QECatalogTable::BaseTable);
    EXPECT_EQ(tables[1].name, u"totals");
    EXPECT_EQ(tables[1].kind, QECatalogTable::View);
    // The orders rows have no remarks column at all; its null becomes an empty description.
    EXPECT_EQ(tables[0].description, u"");
    EXPECT_EQ(tables[1].description, u"Sums by month") << "the catalog's remarks";
}

TEST_F(OdbcCatalogNamesTest, ColumnsWithNamesTooLongArePassedOverAndSaid)
{
    const std::u16string tooLong = nameOf(u'c', 2000);
    // The column note has a short name but a type name of 1100 characters, and is passed over as
    // well. It is the "1 more name" of the notice, which quotes just the first long one. The two
    // columns left keep the catalog's order, id before city.
    fakeodbc::catalog().columns = {columnRow(u"orders", u"id", u"varchar"), columnRow(u"orders", tooLong, u"varchar"),
        columnRow(u"orders", u"note", nameOf(u'v', 1100)), columnRow(u"orders", u"city", u"varchar")};
    EXPECT_EQ(columnNames(u"orders"), (std::vector<std::u16string>{u"id", u"city"}));
    EXPECT_EQ(m_database->catalogNotice(), u"The column name " + nameOf(u'c', 64) + u"\u2026 (2000 characters) in "
                                               u"the table orders and 1 more name are longer than the 1024 "
                                               u"characters a name may have here: they were passed over.");
    // The next read of the catalog starts afresh.
    fakeodbc::catalog().columns = {columnRow(u"orders", u"id", u"varchar")};
    EXPECT_EQ(columnNames(u"orders"), (std::vector<std::u16string>{u"id"}));
    EXPECT_EQ(m_database->catalogNotice(), u"");
}

} // namespace
