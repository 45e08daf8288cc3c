// What the SQL expression editor inserts, run through SQLite: fields
// quoted part by part where the model splits table and column (dots and
// quotes inside names included), any other field quoted whole, no quote
// leaving the name as it is, and browsed strings as SQL literals.
#include "designer/formula/SQLExpressionInsertText.h"

#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

// The first column of the first row of `sql` as text; the SQLite error
// message, marked, when it fails.
std::string firstValue(sqlite3* db, const CString& sql)
{
    sqlite3_stmt* statement = nullptr;
    // When preparing fails, SQLite leaves the statement null, so this early return has nothing to
    // finalize. The marked message becomes the value the caller compares, which puts SQLite's
    // reason into the failure output.
    if (sqlite3_prepare_v2(db, sql.ToUtf8().c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return std::string("error: ") + sqlite3_errmsg(db);
    std::string value = "no row";
    if (sqlite3_step(statement) == SQLITE_ROW) {
        // The text belongs to the statement and is gone once that is finalized, so it is copied
        // into `value` first. A null pointer means SQL NULL; an empty string has a non-null
        // pointer and stays "".
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text ? reinterpret_cast<const char*>(text) : "null";
    }
    sqlite3_finalize(statement);
    return value;
}

class SQLExpressionInsertTextTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        // The table name holds a dot, the second column a quote (doubled, as SQL writes it) and
        // the third a dot, so cutting a joined "table.column" name at its dots could not find the
        // right parts.
        ASSERT_EQ(sqlite3_exec(db,
                      "CREATE TABLE \"sales.2026\" (total INTEGER, \"a\"\"b\" TEXT, \"x.y\" INTEGER);"
                      "INSERT INTO \"sales.2026\" VALUES (42, 'quoted', 7);",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    void TearDown() override
    {
        // SQLite refuses to close a connection that still has unfinalized statements, which is why
        // `firstValue` finalizes its own.
        sqlite3_close(db);
        ReportTest::TearDown();
    }

    reporttest::TestReport report;
    sqlite3* db = nullptr;
};

TEST_F(SQLExpressionInsertTextTest, FieldsAreQuotedPartByPartWhereTheModelSplitsThem)
{
    const struct {
        const char16_t* table;
        const char16_t* column;
        const char* inserted;
        const char* value;
    } cases[] = {
        {u"sales.2026", u"total", "\"sales.2026\".\"total\"", "42"},
        {u"sales.2026", u"a\"b", "\"sales.2026\".\"a\"\"b\"", "quoted"},
        {u"sales.2026", u"x.y", "\"sales.2026\".\"x.y\"", "7"},
    };
    for (const auto& c : cases) {
        RDDatabaseFieldDefinition* field = report.addDatabaseField(c.table, c.column, RDFieldDefinition::NumberType);
        const CString text = GetSQLFieldInsertText(*field, CString(u"\""));
        EXPECT_EQ(text.ToUtf8(), c.inserted) << c.inserted;
        // A lone double-quoted word that names no column can be read by SQLite as a string, but a
        // qualified name cannot. Getting the stored value back therefore shows that the column
        // itself was found.
        EXPECT_EQ(firstValue(db, CString(u"SELECT ") + text + CString(u" FROM \"sales.2026\"")), c.value)
            << c.inserted;
    }
}

TEST_F(SQLExpressionInsertTextTest, WithoutAQuoteTheNameIsInsertedAsItIsAndOtherFieldsAreQuotedWhole)
{
    RDDatabaseFieldDefinition* field = report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    EXPECT_EQ(GetSQLFieldInsertText(*field, CString()).ToUtf8(), "Orders.Amount");
    EXPECT_EQ(GetSQLFieldInsertText(*field, CString(u"`")).ToUtf8(), "`Orders`.`Amount`");
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(report.fields->createSQLExpressionField(u"Up\"per", expression), 0u);
    // Inserting at index 3 doubles the quote inside the name: in Up"per the quote is at index 2
    // and the new one lands right behind it; with one more character in front, it lands right
    // before it.
    EXPECT_EQ(GetSQLFieldInsertText(*expression, CString(u"\"")).ToUtf8(),
        "\"" + CString(expression->getFormulaName()).ToUtf8().insert(3, "\"") + "\"");
    // Quotes that are already doubled get no special treatment: each of the two is doubled again,
    // which makes four between the enclosing pair.
    EXPECT_EQ(QuoteSQLIdentifierPart(CString(u"a\"\"b"), CString(u"\"")).ToUtf8(), "\"a\"\"\"\"b\"");
}

TEST_F(SQLExpressionInsertTextTest, OnTheSampleDatabaseStringsAndQualifiedColumnsRun)
{
    sqlite3* sample = nullptr;
    ASSERT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &sample, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const struct {
        const char16_t* value;
        const char* literal;
    } strings[] = {
        {u"O'Brien", "'O''Brien'"},
        {u"''", "''''''"},
        {u"", "''"},
        {u"plain", "'plain'"},
    };
    for (const auto& c : strings) {
        const CString literal = GetSQLStringLiteral(CString(c.value));
        EXPECT_EQ(literal.ToUtf8(), c.literal);
        // Running the literal must give back the unescaped value, which also covers the empty
        // string, as `firstValue` keeps that apart from NULL.
        EXPECT_EQ(firstValue(sample, CString(u"SELECT ") + literal), CString(c.value).ToUtf8());
    }
    RDDatabaseFieldDefinition* freight = report.addDatabaseField(u"orders", u"freight", RDFieldDefinition::CurrencyType);
    const CString column = GetSQLFieldInsertText(*freight, CString(u"\""));
    EXPECT_EQ(column.ToUtf8(), "\"orders\".\"freight\"");
    // Comparing the count with zero gives 1 for any number of non-null values, so the test does
    // not depend on how many rows the sample holds.
    EXPECT_EQ(firstValue(sample, CString(u"SELECT COUNT(") + column + CString(u") > 0 FROM \"orders\"")), "1");
    sqlite3_close(sample);
}

} // namespace
