/*
 * Runs queries through the engine's IQE interfaces against a sample SQLite database and checks the
 * SQL text built, the rows read and the error codes returned. A test fills the query's collections
 * with fields, links and conditions, may look at the text from `getSqlText`, then opens a rowset
 * and reads it through its cursor. Rows are mostly compared with `sqliteRows`, which gets them
 * without the query under test, so a mistake in reading shows up as a difference. Fixed texts,
 * counts and values are checked besides, because comparing with the same built text cannot show
 * that the text itself is wrong.
 */
#include "engines/queryengine/sqlite/SqliteQuery.h"

#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQETypedRecordCursor.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteSqlBuilder.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/SafeArray.h"
#include "tests/engines/queryengine/VariantValues.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace sqlitetest;

namespace {

// Each test starts with its own engine, a connection to the sample database, the tables `orders`
// and `customers`, and a query with nothing in it. Tests add further tables themselves.
class SqliteQueryTest : public ::testing::Test {
protected:
    // GoogleTest skips the test body if an ASSERT fails here. That holds only when the framework
    // makes the call: a test calling `SetUp` itself carries on after such a failure.
    void SetUp() override
    {
        m_connection = connectTo(m_engine.get(), sampleDatabase());
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, m_orders.out()), S_OK);
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"customers", u"", 1, 0, m_customers.out()), S_OK);
        ASSERT_EQ(m_engine->newQuery(m_query.out()), S_OK);
    }

    // The list is chosen by a pointer to one of the query's getter methods, so result, group and
    // sort fields all go through this one helper. A failing ASSERT leaves only the helper; the
    // test records the failure and goes on.
    void add(HRESULT (IQEQuery::*list)(IQECollection**), IQETable* table, const std::u16string& field)
    {
        ComPtr<IQECollection> collection;
        ((*m_query).*list)(collection.out());
        ComPtr<IDispatch> found = fieldOf(table, field);
        ASSERT_TRUE(found) << ToUtf8(field);
        ASSERT_EQ(collection->add(found.get()), S_OK);
    }
    void addResult(IQETable* table, const std::u16string& field) { add(&IQEQuery::getResultFields, table, field); }

    // The link is put into the query's own collection before it is returned, so a caller may drop
    // the result. `from` matters for outer links: it is the side whose rows are kept.
    ComPtr<IQELink> link(IQETable* from, const std::u16string& fromField, IQETable* to, const std::u16string& toField,
        LONG type = QELinkInner)
    {
        ComPtr<IQELink> made;
        m_engine->newLink(made.out());
        made->setFromField(fieldOf(from, fromField).get());
        made->setToField(fieldOf(to, toField).get());
        made->setLinkType(type);
        ComPtr<IQECollection> links;
        m_query->getLinks(links.out());
        links->add(made.get());
        return made;
    }

    // A condition comparing `field` with the value in `buffer`.
    void condition(IQETable* table, const std::u16string& field, LONG comparison, void* buffer, LONG length,
        LONG type, bool negated = false)
    {
        ComPtr<IQECondition> made;
        m_engine->newCondition(made.out());
        ComPtr<IQEValue> value;
        // The value is made over the caller's buffer and reads it when a rowset opens, so the
        // variable must outlive the last `run`. `length` is its size in bytes: 4 for an `int32_t`,
        // 8 for a `double`.
        m_engine->newBoundValue(buffer, length, u"constant", value.out());
        value->setValueType(type);
        made->setFirstField(fieldOf(table, field).get());
        made->setSecondField(value.get());
        made->setNumber(comparison);
        // A non-zero flag turns the comparison round: `>=` with the flag set selects what `NOT
        // (... >= ...)` does.
        made->setFirstFlag(negated ? 1 : 0);
        ComPtr<IQECollection> conditions;
        m_query->getConditions(conditions.out());
        conditions->add(made.get());
    }

    // Builds the text without opening a rowset, so a test can call it before `run` or several
    // times while it changes the query.
    std::u16string sql()
    {
        BSTR text = nullptr;
        EXPECT_EQ(m_query->getSqlText(-1, &text), S_OK);
        return taken(text);
    }

    // Opens a new rowset on each call and reads it to the end. If no rowset came back, the rows
    // are empty, so the test fails on its comparison and does not follow a null pointer.
    Rows run()
    {
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(m_query->open(4, rowset.out()), S_OK);
        return rowset ? engineRows(rowset.get()) : Rows();
    }

    // Members are destroyed in reverse order of declaration: the query and tables let go first,
    // then the connection, and the engine last. Keep the engine at the top when adding members.
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_orders;
    ComPtr<IQETable> m_customers;
    ComPtr<IQEQuery> m_query;
};

TEST_F(SqliteQueryTest, ResultFieldsOfOneTableAreSelectedInOrder)
{
    addResult(m_orders.get(), u"order_id");
    addResult(m_orders.get(), u"order_date");
    addResult(m_orders.get(), u"freight");
    // The tables were added with an empty alias, and the table's name then serves as its alias,
    // hence `AS "orders"`.
    EXPECT_EQ(sql(), u"SELECT \"orders\".\"order_id\", \"orders\".\"order_date\", \"orders\".\"freight\" FROM \"orders\" "
                     u"AS \"orders\"");
    const Rows rows = run();
    ASSERT_EQ(rows.size(), 3000u);
    // The same text is run a second time without the engine's rowset, which checks how values are
    // read and converted; the text was checked by the comparison before.
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), sql()));
    EXPECT_EQ(rows.front()[1], "2019-01-01");
}

TEST_F(SqliteQueryTest, LinkedTablesAreJoinedSelectedAndSorted)
{
    // The alias is changed after the table was added, and the select list, join and sort below
    // must all use the new one.
    m_customers->setAlias(u"Buyer");
    addResult(m_customers.get(), u"company");
    addResult(m_orders.get(), u"order_id");
    addResult(m_orders.get(), u"shipped_date");
    link(m_orders.get(), u"customer_id", m_customers.get(), u"customer_id");
    // A group field adds no GROUP BY. It becomes the first sort key, ahead of the sort fields, so
    // the text ends in `"Buyer"."country", "orders"."order_id"`.
    add(&IQEQuery::getGroupFields, m_customers.get(), u"country");
    add(&IQEQuery::getSortFields, m_orders.get(), u"order_id");
    int32_t limit = 100;
    condition(m_orders.get(), u"order_id", QELinkLessOrEqual, &limit, 4, 4);
    const std::u16string text = sql();
    // The joins start at the link's from-table, whatever table the first
    // result field has.
    EXPECT_EQ(text, u"SELECT \"Buyer\".\"company\", \"orders\".\"order_id\", \"orders\".\"shipped_date\" FROM "
                    u"\"orders\" AS \"orders\" INNER JOIN \"customers\" AS \"Buyer\" ON \"orders\".\"customer_id\" = "
                    u"\"Buyer\".\"customer_id\" WHERE \"orders\".\"order_id\" <= ?1 ORDER BY \"Buyer\".\"country\", "
                    u"\"orders\".\"order_id\"");
    const Rows rows = run();
    EXPECT_EQ(rows.size(), 100u);
    // The text holds the marker `?1` and not the number, so the direct run has to bind 100 itself
    // to select the same rows.
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), text, [](sqlite3_stmt* statement) {
        sqlite3_bind_int(statement, 1, 100);
    }));
    // Order 97 was never shipped.
    bool sawUnshipped = false;
    // Column 1 is the order's number and column 2 its shipping date; a NULL is written as `<null>`
    // in the rows.
    for (const auto& row : rows)
        sawUnshipped |= row[1] == "97" && row[2] == "<null>";
    EXPECT_TRUE(sawUnshipped);
}

TEST_F(SqliteQueryTest, OuterLinksKeepTheRowsOfTheirSide)
{
    ComPtr<IQETable> lines;
    ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"order_lines", u"lines", 1, 0, lines.out()), S_OK);
    addResult(m_customers.get(), u"customer_id");
    addResult(m_orders.get(), u"order_id");
    addResult(lines.get(), u"line_number");
    link(m_customers.get(), u"customer_id", m_orders.get(), u"customer_id", QELinkLeftOuter);
    // The second link starts at the table where the first one ended, which makes a chain of
    // customers, orders and lines. Both joins must be outer, or the second would drop rows that
    // the first had kept.
    link(m_orders.get(), u"order_id", lines.get(), u"order_id", QELinkLeftOuter);
    add(&IQEQuery::getSortFields, m_orders.get(), u"order_id");
    add(&IQEQuery::getSortFields, lines.get(), u"line_number");
    const std::u16string text = sql();
    EXPECT_NE(text.find(u"LEFT OUTER JOIN \"orders\" AS \"orders\" ON"), std::u16string::npos);
    EXPECT_NE(text.find(u"LEFT OUTER JOIN \"order_lines\" AS \"lines\" ON"), std::u16string::npos);
    const Rows rows = run();
    EXPECT_EQ(rows.size(), 9000u);
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), text));
}

// One comparison as the engine takes it, beside the operator and number written by hand for
// SQLite. The expected rows thus do not depend on the text the engine builds.
struct ComparisonCase {
    LONG comparison;
    bool negated;
    const char* sqlite;
};

TEST_F(SqliteQueryTest, EveryComparisonOfTheSelectionIsPushedDown)
{
    const ComparisonCase cases[] = {
        {QELinkEqual, false, "= 19.5"},
        {QELinkNotEqual, false, "<> 19.5"},
        {QELinkLessThan, false, "< 19.5"},
        {QELinkLessOrEqual, false, "<= 19.5"},
        {QELinkGreaterThan, false, "> 19.5"},
        {QELinkGreaterOrEqual, true, ">= 19.5"},
    };
    for (const ComparisonCase& test : cases) {
        // Starts each case with an empty query. Without it the second case would still carry the
        // condition `= 19.5` and the result fields of the first.
        SetUp();
        ComPtr<IQETable> products;
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"products", u"", 1, 0, products.out()), S_OK);
        addResult(products.get(), u"product_id");
        addResult(products.get(), u"unit_price");
        // With value type 7 the buffer holds a `double` counted in hundredths: 1950 has to be
        // compared as 19.5, the number in the table of cases.
        double hundredths = 1950;
        condition(products.get(), u"unit_price", test.comparison, &hundredths, 8, 7, test.negated);
        // The first case gives `unit_price = 19.5`, the last one `NOT (unit_price >= 19.5)`.
        const std::string where = std::string(test.negated ? "NOT (" : "") + "unit_price " + test.sqlite
            + (test.negated ? ")" : "");
        const Rows expected =
            sqliteRows(sampleDatabase(), FromUtf8("SELECT product_id, unit_price FROM products WHERE " + where));
        // Two empty results would compare equal and prove nothing, so each case must select at
        // least one product.
        EXPECT_FALSE(expected.empty()) << where;
        EXPECT_EQ(run(), expected) << where;
    }
}

TEST_F(SqliteQueryTest, ADateOfTheSelectionIsBoundAsIsoText)
{
    addResult(m_orders.get(), u"order_id");
    // With value type 9 the buffer holds a day number. The sum is 2459580 and must reach SQLite as
    // the text `2022-01-01`. Dates written year first sort as text in the order of time, so `>=`
    // works on them.
    int32_t firstOf2022 = 2415018 + 44562;
    condition(m_orders.get(), u"order_date", QELinkGreaterOrEqual, &firstOf2022, 4, 9);
    const Rows expected =
        sqliteRows(sampleDatabase(), u"SELECT order_id FROM orders WHERE order_date >= '2022-01-01'");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(run(), expected);
}

TEST_F(SqliteQueryTest, SortFieldsAddedDescendingSortDescending)
{
    addResult(m_orders.get(), u"order_id");
    addResult(m_orders.get(), u"order_date");
    ComPtr<IQECollection> sorts;
    m_query->getSortFields(sorts.out());
    // The second argument of `add` gives the direction: true writes `DESC` after the field, false
    // writes nothing, since ascending is SQL's default. The order of the calls is the order of the
    // sort keys.
    ASSERT_EQ(sorts->add(fieldOf(m_orders.get(), u"order_date").get(), VARIANT_TRUE), S_OK);
    ASSERT_EQ(sorts->add(fieldOf(m_orders.get(), u"order_id").get(), VARIANT_FALSE), S_OK);
    const std::u16string text = sql();
    EXPECT_NE(text.find(u"ORDER BY \"orders\".\"order_date\" DESC, \"orders\".\"order_id\""), std::u16string::npos);
    const Rows rows = run();
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), u"SELECT order_id, order_date FROM orders ORDER BY order_date DESC, "
                                                 u"order_id"));
    // The latest date comes first, which fails if the direction is lost, even where both runs
    // share the same text.
    EXPECT_EQ(rows.front()[1], "2022-12-31");
}

TEST_F(SqliteQueryTest, ACommandTableIsQueriedAsItsSelect)
{
    ComPtr<IQETable> totals;
    // Kind 7 makes a table that stands for a SELECT, where the other tables here are of kind 1.
    // Its command is set in a second step and must be there before its fields are looked up,
    // because the fields come from that command.
    ASSERT_EQ(m_connection->addTable(u"totals", nullptr, u"totals", u"Order Totals", 7, 0, totals.out()), S_OK);
    const char16_t* command = u"SELECT order_id, sum(quantity * unit_price) AS amount FROM order_lines GROUP BY order_id";
    ASSERT_EQ(totals->setCommandText(command), S_OK);
    LONG kind = 0;
    totals->getKind(&kind);
    EXPECT_EQ(kind, 7);
    addResult(m_orders.get(), u"order_id");
    addResult(totals.get(), u"amount");
    link(m_orders.get(), u"order_id", totals.get(), u"order_id");
    add(&IQEQuery::getSortFields, m_orders.get(), u"order_id");
    const std::u16string text = sql();
    // The command goes into the join unchanged, in parentheses, as a subquery. Its alias has a
    // space in it and works only because it is quoted.
    EXPECT_NE(text.find(std::u16string(u"INNER JOIN (") + command + u") AS \"Order Totals\" ON"), std::u16string::npos);
    const Rows rows = run();
    // The command groups by `order_id` and so gives one amount an order. An inner join that still
    // returns 3000 rows shows that no order is lost or repeated.
    EXPECT_EQ(rows.size(), 3000u);
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), text));
}

TEST_F(SqliteQueryTest, ACommandThatIsNotOneSelectIsRefused)
{
    ComPtr<IQETable> command;
    ASSERT_EQ(m_connection->addTable(u"c", nullptr, u"c", u"", 7, 0, command.out()), S_OK);
    // What the engine refuses to run is told apart from what SQLite cannot
    // prepare.
    const struct {
        const char16_t* text;
        HRESULT result;
    } cases[] = {{u"DELETE FROM orders", E_ACCESSDENIED}, {u"SELECT 1; SELECT 2", E_ACCESSDENIED},
        {u"SELEKT nothing", E_INVALIDARG}, {u"", E_INVALIDARG}};
    for (const auto& test : cases)
        EXPECT_EQ(command->setCommandText(test.text), test.result) << ToUtf8(test.text);
    ComPtr<IQECollection> fields;
    // All four texts were refused, so the table still has no command and cannot tell its fields.
    EXPECT_EQ(command->getFields(fields.out()), E_INVALIDARG);
    // `orders` is a table of kind 1, which takes no command at all, not even a valid one.
    EXPECT_EQ(m_orders->setCommandText(u"SELECT 1"), E_NOTIMPL);
    // The count is read directly to show that the refused DELETE was not run on the way to its
    // refusal.
    EXPECT_EQ(sqliteRows(sampleDatabase(), u"SELECT count(*) FROM orders"), (Rows{{"3000"}}));
}

TEST_F(SqliteQueryTest, DistinctLeavesEachRowOnce)
{
    addResult(m_customers.get(), u"country");
    add(&IQEQuery::getSortFields, m_customers.get(), u"country");
    m_query->setDistinct(VARIANT_TRUE);
    // `rfind` with position 0 can match only at the start of the text, so this asks whether the
    // text begins with `SELECT DISTINCT`.
    EXPECT_EQ(sql().rfind(u"SELECT DISTINCT ", 0), 0u);
    EXPECT_EQ(run().size(), 12u);
}

TEST_F(SqliteQueryTest, BoundRecordValuesKeepTheLinkedRecords)
{
    addResult(m_orders.get(), u"order_id");
    addResult(m_orders.get(), u"customer_id");
    add(&IQEQuery::getSortFields, m_orders.get(), u"order_id");
    int32_t customer = 42;
    ComPtr<IQEValue> value;
    // The value is named after the field it belongs to, `{orders.customer_id}`. No condition is
    // added to the query: the restriction to one customer comes from this value alone.
    ASSERT_EQ(m_engine->newBoundValue(&customer, 4, u"{orders.customer_id}", value.out()), S_OK);
    value->setValueType(4);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
    LONG index = 0;
    // For an array of VT_UNKNOWN, storing an element adds a reference of the array's own, so
    // `value` keeps its reference and releases it as usual.
    SafeArrayPutElement(array, &index, static_cast<IUnknown*>(value.get()));
    VARIANT values;
    VariantInit(&values);
    values.vt = VT_ARRAY | VT_UNKNOWN;
    // From here the VARIANT owns the array. The `VariantClear` at the end destroys it and releases
    // its element, so it has to come after the second `openWithValues`.
    values.parray = array;
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->openWithValues(values, 4, rowset.out()), S_OK);
    const Rows rows = engineRows(rowset.get());
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), u"SELECT order_id, customer_id FROM orders WHERE customer_id = 42 "
                                                 u"ORDER BY order_id"));
    EXPECT_FALSE(rows.empty());
    // The buffer is read when the rowset opens: the next record's value
    // gives the next customer's orders.
    customer = 43;
    ASSERT_EQ(m_query->openWithValues(values, 4, rowset.out()), S_OK);
    EXPECT_EQ(engineRows(rowset.get()), sqliteRows(sampleDatabase(), u"SELECT order_id, customer_id FROM orders "
                                                                     u"WHERE customer_id = 43 ORDER BY order_id"));
    VariantClear(&values);
}

TEST_F(SqliteQueryTest, OpeningOverADisconnectedDatabaseAsksForALogonAndThenSucceeds)
{
    addResult(m_orders.get(), u"order_id");
    ASSERT_EQ(m_connection->disconnect(), S_OK);
    ComPtr<IQERowset> rowset;
    // A closed connection gives its own error code, which lets a caller ask for a logon and try
    // again, and leaves the rowset pointer empty.
    EXPECT_EQ(m_query->open(4, rowset.out()), QE_E_LOGON_REQUIRED);
    EXPECT_FALSE(rowset);
    ASSERT_EQ(m_connection->connect(QEConnectNormal), S_OK);
    // The same query opens after the reconnect; its fields do not have to be added again.
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    EXPECT_EQ(engineRows(rowset.get()).size(), 3000u);
}

TEST_F(SqliteQueryTest, ARowsetKeepsReadingAfterItsConnectionDisconnects)
{
    addResult(m_orders.get(), u"order_id");
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    // The disconnect comes after the open but before the first read, so all 3000 rows are fetched
    // with the connection already closed.
    ASSERT_EQ(m_connection->disconnect(), S_OK);
    EXPECT_EQ(engineRows(rowset.get()).size(), 3000u);
}

TEST_F(SqliteQueryTest, ACancelledRowsetReadsNoMore)
{
    addResult(m_orders.get(), u"order_id");
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    // Cursor and rowset are two interfaces of one object, so cancelling through one is seen
    // through the other.
    auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
    // Set to the opposite of what is expected, so that the check below passes only if the call
    // really wrote the flag. `ready` is prepared the same way.
    VARIANT_BOOL atEnd = VARIANT_TRUE;
    ASSERT_EQ(cursor->moveNext(&atEnd), S_OK);
    EXPECT_EQ(atEnd, VARIANT_FALSE);
    VARIANT_BOOL ready = VARIANT_FALSE;
    rowset->isReady(&ready);
    EXPECT_EQ(ready, VARIANT_TRUE);
    ASSERT_EQ(rowset->cancel(), S_OK);
    // After a cancel the move fails and also reports the end, so a loop that looks only at the
    // flag stops too. There is then no current record, and `getValue` refuses to read.
    EXPECT_EQ(cursor->moveNext(&atEnd), E_ABORT);
    EXPECT_EQ(atEnd, VARIANT_TRUE);
    VARIANT value;
    EXPECT_EQ(cursor->getValue(0, &value), E_UNEXPECTED);
}

TEST_F(SqliteQueryTest, RewindReadsTheSameRecordsAgain)
{
    addResult(m_customers.get(), u"company");
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    const Rows first = engineRows(rowset.get());
    // The first reading went to the end. The rewind must put the cursor back before the first
    // record, or the second reading would miss rows.
    ASSERT_EQ(rowset->rewind(), S_OK);
    EXPECT_EQ(engineRows(rowset.get()), first);
    EXPECT_EQ(first.size(), 120u);
}

// The rowset lends each record's values as its record cursor reads them,
// a whole record or a part of it in one call: texts as their units, the
// others in the same VARIANT, BLOBs not at all; and refuses a read before
// the first record or past the last field.
TEST_F(SqliteQueryTest, TheTypedCursorLendsWhatTheRecordCursorReads)
{
    ComPtr<IQETable> products;
    ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"products", u"", 1, 0, products.out()), S_OK);
    // The fields are picked for their different kinds of value, so that each branch of the
    // comparison below is reached: texts, a BLOB and values held in the VARIANT itself.
    for (const char16_t* field : {u"product_id", u"product_name", u"unit_price", u"discontinued", u"picture"})
        addResult(products.get(), field);
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
    auto typed = ComPtr<IQETypedRecordCursor>::query(rowset.get(), IID_IQETypedRecordCursor);
    ASSERT_TRUE(cursor && typed);
    QETypedValue lent[5];
    EXPECT_EQ(typed->readTyped(0, 1, lent), E_UNEXPECTED);
    size_t records = 0;
    size_t blobs = 0;
    VARIANT_BOOL atEnd = VARIANT_TRUE;
    while (SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd) {
        ++records;
        ASSERT_EQ(typed->readTyped(0, 5, nullptr), E_POINTER);
        // The arguments are the first field and a count. Fields 1 to 5 are asked for, but the last
        // of the five has index 4, so the whole call is refused and not cut short.
        EXPECT_EQ(typed->readTyped(1, 5, lent), DISP_E_BADINDEX);
        EXPECT_EQ(typed->readTyped(-1, 2, lent), DISP_E_BADINDEX);
        // The whole record, then its last three values alone.
        for (const LONG first : {0, 2}) {
            ASSERT_EQ(typed->readTyped(first, 5 - first, lent), S_OK);
            for (LONG index = first; index < 5; ++index) {
                SCOPED_TRACE(testing::Message() << "record " << records << " value " << index << " from " << first);
                const QETypedValue& value = lent[index - first];
                std::u16string lentText;
                // A text is lent in one of two forms: single bytes, widened here one by one, or
                // 16-bit units copied as they are. Both end up as the same kind of string for the
                // comparison.
                if (value.ascii)
                    lentText.assign(value.ascii, value.ascii + value.count);
                else if (value.units)
                    lentText.assign(value.units, value.count);
                VARIANT read;
                ASSERT_EQ(cursor->getValue(index, &read), S_OK);
                if (read.vt == (VT_ARRAY | VT_UI1)) {
                    // Each record is read twice, and the BLOB is field 4 in both passes. Counting
                    // only the pass from 0 counts it once.
                    blobs += first == 0 ? 1 : 0;
                    EXPECT_FALSE(value.lent);
                } else if (read.vt == VT_BSTR) {
                    EXPECT_TRUE(value.lent);
                    EXPECT_TRUE(value.ascii || value.units);
                    EXPECT_EQ(lentText, std::u16string(read.bstrVal, SysStringLen(read.bstrVal)));
                } else {
                    EXPECT_TRUE(value.lent);
                    EXPECT_FALSE(value.ascii || value.units);
                    EXPECT_EQ(value.value.vt, read.vt);
                    // Compares all eight bytes of the value whatever its type, so for narrower
                    // types the unused bytes have to agree as well.
                    EXPECT_EQ(value.value.llVal, read.llVal);
                }
                // `getValue` hands out a value the caller must free. The lent values stay the
                // rowset's and are not freed here.
                VariantClear(&read);
            }
        }
    }
    EXPECT_EQ(records, 30u);
    // Shows that the BLOB branch was reached; with no picture in the data its check would pass
    // without having run.
    EXPECT_GT(blobs, 0u);
    EXPECT_EQ(typed->readTyped(0, 1, lent), E_UNEXPECTED) << "past the last record";
}

TEST_F(SqliteQueryTest, TheRowsetIsWrittenAsXmlWithoutFollowingALink)
{
    addResult(m_customers.get(), u"customer_id");
    addResult(m_customers.get(), u"company");
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    TemporaryFolder folder;
    const auto path = folder.path() / "qerowset.xml";
    // The second argument limits the records written: with 2, customer 1 is in the file and
    // customer 3 is not.
    ASSERT_EQ(rowset->saveAsXml(FromUtf8(path.string()).c_str(), 2, 0, 0), S_OK);
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("<row><value>1</value><value>Northwind Grocers</value></row>"), std::string::npos);
    EXPECT_EQ(text.str().find("<value>3</value>"), std::string::npos);
    // The file may be read and written by its owner and by nobody else, so the permissions are
    // compared as a whole and not bit by bit.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Writing two records must not use them up: the rowset still gives all 120 from the first.
    EXPECT_EQ(engineRows(rowset.get()).size(), 120u);

    const auto target = folder.path() / "elsewhere";
    const auto linked = folder.path() / "linked.xml";
    // The link points to a file that does not exist. Following it would create that file, so the
    // test checks both that the call fails and that the target is still absent.
    std::filesystem::create_symlink(target, linked);
    EXPECT_TRUE(FAILED(rowset->saveAsXml(FromUtf8(linked.string()).c_str(), -1, 0, 0)));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(SqliteQueryTest, NamesAreQuotedSoTheyCannotChangeTheStatement)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "odd.sqlite";
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    // Within a quoted SQL name, two quotes stand for one. The table is really called `we"ird; DROP
    // TABLE x` and its column `col"umn`, and a second table `x` is there to be lost if the name
    // were run as SQL.
    ASSERT_EQ(sqlite3_exec(database,
                  "CREATE TABLE \"we\"\"ird; DROP TABLE x\" (\"col\"\"umn\" TEXT); CREATE TABLE x (a);"
                  "INSERT INTO \"we\"\"ird; DROP TABLE x\" VALUES ('kept');",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(database);
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), FromUtf8(path.string()));
    ComPtr<IQETable> table;
    // The engine is given the plain names, with single quotes in them, and has to double the
    // quotes itself. The alias `a"b` needs the same treatment.
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"we\"ird; DROP TABLE x", u"a\"b", 1, 0, table.out()), S_OK);
    addResult(table.get(), u"col\"umn");
    EXPECT_EQ(run(), (Rows{{"kept"}}));
    // A count of 0 means that `x` is still there and empty; had it been dropped, the statement
    // could not be prepared.
    EXPECT_EQ(sqliteRows(FromUtf8(path.string()), u"SELECT count(*) FROM x"), (Rows{{"0"}}));
}

TEST_F(SqliteQueryTest, AQueryThatCannotBeBuiltIsRefusedWithItsReason)
{
    // The query has no result field yet, so there is nothing to select. The temporary pointer
    // lives until the end of the statement, long enough for the call to write to it.
    EXPECT_EQ(m_query->open(4, ComPtr<IQERowset>().out()), E_INVALIDARG);

    ComPtr<IQETable> sameAlias;
    // `customers` gets the alias `orders`, which the first table already uses by its name, so a
    // column written as `"orders"."company"` would be ambiguous.
    ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"customers", u"orders", 1, 0, sameAlias.out()), S_OK);
    addResult(m_orders.get(), u"order_id");
    addResult(sameAlias.get(), u"company");
    BSTR text = nullptr;
    EXPECT_EQ(m_query->getSqlText(-1, &text), E_INVALIDARG);
    ComPtr<IErrorInfo> info;
    // COM keeps the error object for the thread, and `GetErrorInfo` takes it away as it returns
    // it. It has to be asked right after the failing call, before another one can replace the
    // object.
    ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
    BSTR description = nullptr;
    info->GetDescription(&description);
    EXPECT_NE(taken(description).find(u"alias"), std::u16string::npos);
}

TEST_F(SqliteQueryTest, FieldsOfTwoDatabasesAreNotJoined)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "other.sqlite";
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(database, "CREATE TABLE other (a INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
    ComPtr<IQEConnection> connection = connectTo(m_engine.get(), FromUtf8(path.string()));
    ComPtr<IQETable> other;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"other", u"", 1, 0, other.out()), S_OK);
    addResult(m_orders.get(), u"order_id");
    // The two fields belong to tables of different connections, each with its own file. The
    // refusal comes when the text is built, before anything is opened.
    addResult(other.get(), u"a");
    BSTR text = nullptr;
    EXPECT_EQ(m_query->getSqlText(-1, &text), E_INVALIDARG);
}

TEST_F(SqliteQueryTest, AnExpressionFieldIsSelectedAsItsTextOverTheTablesOfItsColumns)
{
    m_customers->setAlias(u"Buyer");
    // These pointers hold the references; the array after them has only raw pointers, so `columns`
    // must stay alive during the call.
    ComPtr<IDispatch> columns[] = {fieldOf(m_customers.get(), u"company"), fieldOf(m_customers.get(), u"city")};
    IDispatch* referenced[] = {columns[0].get(), columns[1].get()};
    ComPtr<IQEField> expression;
    // The text is taken as it stands and only put in parentheses, so it has to use the alias
    // `Buyer` itself. The two columns are passed because they tell which tables belong in FROM;
    // the 2 is their count.
    ASSERT_EQ(m_engine->newExpressionField(u"upper(Buyer.company) || ', ' || Buyer.city", 11, 92, 2, referenced,
                  expression.out()),
        S_OK);
    ComPtr<IQECollection> results;
    m_query->getResultFields(results.out());
    ASSERT_EQ(results->add(expression.get()), S_OK);
    addResult(m_customers.get(), u"customer_id");
    add(&IQEQuery::getSortFields, m_customers.get(), u"customer_id");
    const std::u16string text = sql();
    EXPECT_EQ(text, u"SELECT (upper(Buyer.company) || ', ' || Buyer.city), \"Buyer\".\"customer_id\" FROM \"customers\" "
                    u"AS \"Buyer\" ORDER BY \"Buyer\".\"customer_id\"");
    const Rows rows = run();
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), text));
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows.front()[0].find(", "), std::string::npos);
}

TEST_F(SqliteQueryTest, AnExpressionOverNoColumnNeedsATableFromAnotherField)
{
    ComPtr<IQEField> constant;
    ASSERT_EQ(m_engine->newExpressionField(u"1 + 1", 4, 4, 0, nullptr, constant.out()), S_OK);
    ComPtr<IQECollection> results;
    m_query->getResultFields(results.out());
    ASSERT_EQ(results->add(constant.get()), S_OK);
    BSTR text = nullptr;
    EXPECT_EQ(m_query->getSqlText(-1, &text), E_INVALIDARG) << "no table to select from";
    // This field brings the table that the constant lacks. The constant stays first in the select
    // list, in the order of adding.
    addResult(m_orders.get(), u"order_id");
    EXPECT_EQ(sql(), u"SELECT (1 + 1), \"orders\".\"order_id\" FROM \"orders\" AS \"orders\"");

    ComPtr<IQEField> refused;
    EXPECT_EQ(m_engine->newExpressionField(u"", 4, 4, 0, nullptr, refused.out()), E_INVALIDARG);
    // The query is an `IDispatch` too but not a field, so passing it shows that the kind of object
    // is checked and not just the pointer.
    IDispatch* notAColumn[] = {static_cast<IDispatch*>(m_query.get())};
    EXPECT_EQ(m_engine->newExpressionField(u"x", 4, 4, 1, notAColumn, refused.out()), E_INVALIDARG);
    EXPECT_FALSE(refused);
}

// A clause text given in place of the query's own, as a VARIANT.
VARIANT sqliteClauseText(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}

TEST_F(SqliteQueryTest, GivenWhereAndOrderByTakeThePlaceOfTheQuerysOwn)
{
    addResult(m_orders.get(), u"order_id");
    add(&IQEQuery::getSortFields, m_orders.get(), u"order_id");
    int32_t limit = 100;
    condition(m_orders.get(), u"order_id", QELinkLessOrEqual, &limit, 4, 4);
    // The OR is there on purpose: the built text must put the given condition in parentheses to
    // keep it together as one.
    VARIANT where = sqliteClauseText(u"\"orders\".\"order_id\" BETWEEN 10 AND 12 OR \"orders\".\"order_id\" = 2");
    VARIANT order = sqliteClauseText(u"\"orders\".\"order_id\" DESC");
    ASSERT_EQ(m_query->setOption(QueryOptionWhereClause, where), S_OK);
    ASSERT_EQ(m_query->setOption(QueryOptionOrderByClause, order), S_OK);
    // The strings are freed before the text is built, so the query must keep copies of its own.
    VariantClear(&where);
    VariantClear(&order);
    // The condition's value is no longer bound: no marker is left.
    const std::u16string text = sql();
    EXPECT_EQ(text, u"SELECT \"orders\".\"order_id\" FROM \"orders\" AS \"orders\" WHERE (\"orders\".\"order_id\" "
                    u"BETWEEN 10 AND 12 OR \"orders\".\"order_id\" = 2) ORDER BY \"orders\".\"order_id\" DESC");
    const Rows rows = run();
    EXPECT_EQ(rows, sqliteRows(sampleDatabase(), text));
    // Orders 10, 11 and 12 and order 2 make four rows, and descending order puts 12 first.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front()[0], "12");

    VARIANT none;
    VariantInit(&none);
    // An empty VARIANT takes the given clause away. The query's own condition and sort field were
    // only set aside, so they return, and `?1` with them.
    ASSERT_EQ(m_query->setOption(QueryOptionWhereClause, none), S_OK);
    ASSERT_EQ(m_query->setOption(QueryOptionOrderByClause, none), S_OK);
    EXPECT_EQ(sql(), u"SELECT \"orders\".\"order_id\" FROM \"orders\" AS \"orders\" WHERE \"orders\".\"order_id\" "
                     u"<= ?1 ORDER BY \"orders\".\"order_id\"");
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    // A value that is not a text is refused at once by `setOption`, whereas the content of a text
    // is judged when the SQL is built.
    EXPECT_EQ(m_query->setOption(QueryOptionWhereClause, number), E_INVALIDARG);
}

TEST_F(SqliteQueryTest, AGivenClauseThatCouldLeaveItsPlaceIsRefused)
{
    addResult(m_orders.get(), u"order_id");
    // Each text would reach beyond its clause in another way: a second statement, a comment that
    // swallows what follows, a quote left open, or a marker with no value. `1) OR (1` has as many
    // closing as opening parentheses, yet its first one would close the pair put round the clause.
    const struct {
        LONG option;
        const char16_t* text;
    } refusedClauses[] = {
        {QueryOptionWhereClause, u"1; DELETE FROM \"orders\""},
        {QueryOptionWhereClause, u"1 -- the rest"},
        {QueryOptionWhereClause, u"1 /* the rest"},
        {QueryOptionWhereClause, u"1) OR (1"},
        {QueryOptionWhereClause, u"\"order_id\" = ?1"},
        {QueryOptionWhereClause, u"'open"},
        {QueryOptionOrderByClause, u"1; SELECT 2"},
        {QueryOptionFromClause, u"\"orders\"; DROP TABLE \"orders\""},
    };
    for (const auto& each : refusedClauses) {
        SCOPED_TRACE(ToUtf8(each.text));
        VARIANT text = sqliteClauseText(each.text);
        // Setting the option succeeds; the refusal comes from building the text, so both
        // `getSqlText` and `open` must report it.
        ASSERT_EQ(m_query->setOption(each.option, text), S_OK);
        VariantClear(&text);
        BSTR built = nullptr;
        EXPECT_EQ(m_query->getSqlText(-1, &built), E_INVALIDARG);
        ComPtr<IQERowset> rowset;
        EXPECT_EQ(m_query->open(4, rowset.out()), E_INVALIDARG);
        VARIANT none;
        VariantInit(&none);
        // Takes the clause away again, so that the next case fails because of its own text and the
        // query is usable after the loop.
        ASSERT_EQ(m_query->setOption(each.option, none), S_OK);
    }
    EXPECT_EQ(sql(), u"SELECT \"orders\".\"order_id\" FROM \"orders\" AS \"orders\"");
}

} // namespace
