// A table's qualified text on the SQLite engine: only a schema and the
// table's own name, as identifiers joined by a dot, are taken, each quoted by
// the driver where a query names the table; every other text is refused and
// changes nothing, so a text read from a report file never reaches the SQL.
#include "engines/queryengine/sqlite/SqliteTable.h"

#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"

#include <gtest/gtest.h>

using namespace sqlitetest;

namespace {

class SqliteTableTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_connection = connectTo(m_engine.get(), sampleDatabase());
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, m_orders.out()), S_OK);
    }
    std::u16string tableText(IQETable* table) const
    {
        BSTR text = nullptr;
        EXPECT_EQ(table->getTableText(&text), S_OK);
        return takenText(text);
    }
    // The SQL of a query of the table's order_id, and its row count.
    std::u16string sql(IQETable* table, size_t& rows)
    {
        ComPtr<IQEQuery> query;
        EXPECT_EQ(m_engine->newQuery(query.out()), S_OK);
        ComPtr<IQECollection> results;
        query->getResultFields(results.out());
        EXPECT_EQ(results->add(fieldOf(table, u"order_id").get()), S_OK);
        BSTR text = nullptr;
        EXPECT_EQ(query->getSqlText(-1, &text), S_OK);
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(query->open(4, rowset.out()), S_OK);
        rows = rowset ? engineRows(rowset.get()).size() : 0;
        return takenText(text);
    }

    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_orders;
};

TEST_F(SqliteTableTextTest, OnlyASchemaAndTheTablesOwnNameAreTaken)
{
    const struct {
        const char16_t* text;
        HRESULT result;
        const char16_t* kept;
    } cases[] = {
        {u"main.orders", S_OK, u"main.orders"},
        {u"main.ORDERS", S_OK, u"main.ORDERS"},
        {u"orders", S_OK, u"orders"},
        {u"", S_OK, u"orders"},
        {u"main.customers", E_INVALIDARG, u"orders"},
        {u"orders; DROP TABLE orders", E_INVALIDARG, u"orders"},
        {u"main.\"orders\"", E_INVALIDARG, u"orders"},
        {u"a.main.orders", E_INVALIDARG, u"orders"},
        {u"main..orders", E_INVALIDARG, u"orders"},
        {u".orders", E_INVALIDARG, u"orders"},
        {u"1main.orders", E_INVALIDARG, u"orders"},
        {u"main orders", E_INVALIDARG, u"orders"},
        {u"(SELECT 1).orders", E_INVALIDARG, u"orders"},
    };
    for (const auto& each : cases) {
        // Each from the plain name, so a refusal shows it changed nothing.
        ASSERT_EQ(m_orders->setTableText(u""), S_OK);
        EXPECT_EQ(m_orders->setTableText(each.text), each.result) << ToUtf8(each.text);
        EXPECT_EQ(tableText(m_orders.get()), each.kept) << ToUtf8(each.text);
    }
    ASSERT_EQ(m_orders->setTableText(u"main.orders"), S_OK);
    EXPECT_EQ(m_orders->setTableText(u"orders--"), E_INVALIDARG);
    EXPECT_EQ(tableText(m_orders.get()), u"main.orders") << "a refused text keeps the one before";
    EXPECT_EQ(m_orders->setTableText(std::u16string(600, u'a').c_str()), E_INVALIDARG);
}

TEST_F(SqliteTableTextTest, AQueryNamesTheQualifiedTableQuotedAndItsCopyKeepsIt)
{
    size_t plainRows = 0;
    EXPECT_EQ(sql(m_orders.get(), plainRows), u"SELECT \"orders\".\"order_id\" FROM \"orders\" AS \"orders\"");
    ASSERT_EQ(m_orders->setTableText(u"main.orders"), S_OK);
    size_t rows = 0;
    EXPECT_EQ(sql(m_orders.get(), rows), u"SELECT \"orders\".\"order_id\" FROM \"main\".\"orders\" AS \"orders\"");
    EXPECT_EQ(rows, plainRows);
    EXPECT_GT(rows, 0u);
    ComPtr<IQETable> copy;
    ASSERT_EQ(m_orders->copy(copy.out()), S_OK);
    EXPECT_EQ(tableText(copy.get()), u"main.orders");
}

} // namespace
