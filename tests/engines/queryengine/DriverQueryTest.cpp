// The same queries through both drivers of the engine: lmdb_sqlite on the
// sample file and lmdb_odbc on the private PostgreSQL server holding the
// same sample data (skipped when no server runs, see scripts/private-postgres).
// Every record the engine reads is compared, in order, with what the
// database itself gives for the SQL the engine printed.
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQEParameterObjects.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQESession.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/SafeArray.h"
#include "tests/engines/queryengine/EachDriver.h"
#include "tests/engines/queryengine/VectorStream.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sqlitetest;

namespace {

using drivertest::Driver;

// The number a source gives as text in the canonical form of variantText.
std::string canonical(const odbctest::RawCell& cell)
{
    // Null is settled before the text is looked at: a null number has no text to parse, and strtod
    // would turn an empty one into 0. The marker is the same "<null>" that the first test looks
    // for in the engine's rows.
    if (cell.null)
        return "<null>";
    const std::string text = ToUtf8(cell.text);
    // Numbers go through a double, so the way the source writes them doesn't matter: "40.00" and
    // "40" both become numberText(40.0). Text of another type is compared exactly as it came, so a
    // customer number stored as text would keep its leading zeros.
    if (odbctest::isNumberType(cell.sqlType))
        return numberText(std::strtod(text.c_str(), nullptr));
    return text;
}

// Gives each case a fresh engine with a connected driver, the tables orders and customers, and one
// empty query. The tests fill m_query through add() and linkOrdersToCustomers(), open it, and hand
// the text from sqlText() to databaseRows(), so that the engine's rows are checked against the
// same SQL run without the engine.
class DriverQueryTest : public drivertest::ThroughEachDriver<> {
protected:
    void SetUp() override
    {
        ThroughEachDriver::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here. Without the check an ODBC case with no server would go on to
        // connect with an empty connection text.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_connection = connect(m_engine.get());
        ASSERT_TRUE(m_connection);
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, m_orders.out()), S_OK);
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"customers", u"", 1, 0, m_customers.out()), S_OK);
        ASSERT_EQ(m_engine->newQuery(m_query.out()), S_OK);
    }

    // A connection of `engine` through the driver of the test, connected.
    ComPtr<IQEConnection> connect(IQEEngine* engine, const std::u16string& extra = {})
    {
        // The sample file needs no connection text, so `extra` takes effect for ODBC alone, where
        // it follows the server's text after a semicolon.
        if (GetParam() == Driver::Sqlite)
            return connectTo(engine, sampleDatabase());
        ComPtr<IQEConnection> connection;
        engine->newConnection(connection.out());
        EXPECT_EQ(connection->setDriverName(u"lmdb_odbc.dll"), S_OK);
        EXPECT_EQ(connection->putConnectionText((m_odbcText + u";" + extra).c_str()), S_OK);
        const HRESULT result = connection->connect(QEConnectNormal);
        EXPECT_EQ(result, S_OK);
        // A failed connect gives a null pointer, so callers assert on the result before they use
        // it. The checks above are EXPECTs because an ASSERT can't stand in a function that
        // returns a value.
        return SUCCEEDED(result) ? connection : ComPtr<IQEConnection>();
    }

    // The rows the database itself gives for `sql`, its markers bound to
    // `texts`.
    Rows databaseRows(const std::u16string& sql, const std::vector<std::u16string>& texts = {}) const
    {
        if (GetParam() == Driver::Sqlite) {
            return sqliteRows(sampleDatabase(), sql, [&](sqlite3_stmt* statement) {
                // SQLite numbers its markers from 1 and takes the length in bytes: a text of 5
                // characters at index 0 is bound to marker 1 with length 10. SQLITE_TRANSIENT
                // makes SQLite take its own copy.
                for (size_t index = 0; index < texts.size(); ++index)
                    sqlite3_bind_text16(statement, static_cast<int>(index + 1), texts[index].data(),
                        static_cast<int>(texts[index].size() * 2), SQLITE_TRANSIENT);
            });
        }
        std::u16string failure;
        const odbctest::RawRows raw = odbctest::rawRows(m_odbcText, sql, texts, &failure);
        EXPECT_TRUE(failure.empty()) << ToUtf8(failure);
        Rows rows;
        // The ODBC rows arrive as raw text with a type. Each cell is brought to the form the
        // engine's rows have, otherwise equal numbers written differently would fail the
        // comparison.
        for (const auto& rawRow : raw) {
            std::vector<std::string> row;
            for (const odbctest::RawCell& cell : rawRow)
                row.push_back(canonical(cell));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // `list` picks the collection of the query to extend, such as getResultFields or
    // getSortFields, so one helper serves both. Calls add up in order: the first result field is
    // column 0 of the rows, and the first sort field is the leading key. A failed ASSERT leaves
    // this helper but not the test that called it.
    void add(HRESULT (IQEQuery::*list)(IQECollection**), IQETable* table, const std::u16string& field,
        bool descending = false)
    {
        ComPtr<IQECollection> collection;
        ((*m_query).*list)(collection.out());
        ComPtr<IDispatch> found = fieldOf(table, field);
        ASSERT_TRUE(found) << ToUtf8(field);
        ASSERT_EQ(collection->add(found.get(), descending ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    }

    // Joins orders.customer_id to customers.customer_id. Making the link on the engine is not
    // enough: it is added to the links of m_query as well. The fields come from the fixture's
    // tables, the same ones the tests take their result fields from.
    void linkOrdersToCustomers()
    {
        ComPtr<IQELink> made;
        m_engine->newLink(made.out());
        made->setFromField(fieldOf(m_orders.get(), u"customer_id").get());
        made->setToField(fieldOf(m_customers.get(), u"customer_id").get());
        ComPtr<IQECollection> links;
        m_query->getLinks(links.out());
        links->add(made.get());
    }

    std::u16string sqlText() const
    {
        BSTR text = nullptr;
        EXPECT_EQ(m_query->getSqlText(-1, &text), S_OK);
        return takenText(text);
    }

    // Declared first and therefore destroyed last: the query, the tables and the connection give
    // up their references before the fixture lets go of the engine that made them.
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_orders;
    ComPtr<IQETable> m_customers;
    ComPtr<IQEQuery> m_query;
};

// The order_id key settles the order among rows of one country. Without it both sides could give
// tied rows in different orders, and the comparison, which goes row by row, could fail on equal
// data.
TEST_P(DriverQueryTest, ALinkedSortedQueryReadsTheDatabasesRowsInItsOrder)
{
    add(&IQEQuery::getResultFields, m_orders.get(), u"order_id");
    add(&IQEQuery::getResultFields, m_customers.get(), u"company");
    add(&IQEQuery::getResultFields, m_orders.get(), u"order_date");
    add(&IQEQuery::getResultFields, m_orders.get(), u"shipped_date");
    add(&IQEQuery::getResultFields, m_orders.get(), u"freight");
    add(&IQEQuery::getSortFields, m_customers.get(), u"country");
    add(&IQEQuery::getSortFields, m_orders.get(), u"order_id", true);
    linkOrdersToCustomers();
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    const Rows rows = engineRows(rowset.get());
    const std::u16string sql = sqlText();
    EXPECT_NE(sql.find(u"JOIN \"customers\" AS \"customers\" ON"), std::u16string::npos) << ToUtf8(sql);
    // The count is asserted first because two empty results would also be equal. It also shows
    // that the join to customers loses no order.
    ASSERT_EQ(rows.size(), 3000u);
    EXPECT_EQ(rows, databaseRows(sql));
    // Some orders are not shipped: null stays null.
    EXPECT_NE(std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row[3] == "<null>"; }), rows.end());

    // Reading the rows above used the rowset up, so a second pass needs rewind(). It has to give
    // the same rows in the same order.
    ASSERT_EQ(rowset->rewind(), S_OK);
    EXPECT_EQ(engineRows(rowset.get()), rows);
}

// The condition asks for companies unlike the whole text, quotes included, and no customer has
// that name, so all 120 remain.
TEST_P(DriverQueryTest, AValueThatLooksLikeSqlIsBoundNotSpliced)
{
    add(&IQEQuery::getResultFields, m_customers.get(), u"company");
    ComPtr<IQECondition> condition;
    m_engine->newCondition(condition.out());
    char16_t text[64] = u"x' OR '1'='1";
    ComPtr<IQEValue> value;
    m_engine->newBoundValue(text, sizeof text, u"constant", value.out());
    value->setValueType(11);
    condition->setFirstField(fieldOf(m_customers.get(), u"company").get());
    condition->setSecondField(value.get());
    condition->setNumber(QELinkNotEqual);
    ComPtr<IQECollection> conditions;
    m_query->getConditions(conditions.out());
    conditions->add(condition.get());
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    // This check tells binding from splicing, since the row count can't: company <> 'x' OR '1'='1'
    // is true for every row too. It also catches a value written in with its quotes doubled,
    // because ''1'' still contains '1'.
    EXPECT_EQ(sqlText().find(u"'1'"), std::u16string::npos);
    EXPECT_EQ(engineRows(rowset.get()).size(), 120u);
}

// A selection of and, or, lists, ranges, patterns and null tests becomes
// the WHERE of the driver's dialect with every value bound: the rows are
// those of the selection written by hand, and of the text with the values
// written in.
TEST_P(DriverQueryTest, ASelectionTreeSelectsTheRowsOfItsWhereOnEachDriver)
{
    add(&IQEQuery::getResultFields, m_orders.get(), u"order_id");
    add(&IQEQuery::getSortFields, m_orders.get(), u"order_id");
    linkOrdersToCustomers();
    // Builds one node of the selection tree. Here nodes of type 3 are the comparisons, with a
    // field, an operator and values, while those of types 1 and 2 get children instead and match
    // the AND and the OR of the SQL written by hand below.
    const auto term = [&](LONG type) {
        ComPtr<IQESelection> made;
        EXPECT_EQ(m_engine->newSelection(made.out()), S_OK);
        EXPECT_EQ(made->setType(type), S_OK);
        return made;
    };
    const auto comparison = [&](IQETable* table, const char16_t* field, LONG op, const VARIANT& values) {
        ComPtr<IQESelection> made = term(3);
        EXPECT_EQ(made->setField(fieldOf(table, field).get()), S_OK);
        EXPECT_EQ(made->setOperator(op), S_OK);
        EXPECT_EQ(made->setValues(values), S_OK);
        return made;
    };
    // The variant owns the string that SysAllocString makes, so whoever calls this clears it. A
    // variant from number() owns nothing that needs freeing.
    const auto text = [](const char16_t* value) {
        VARIANT made;
        VariantInit(&made);
        made.vt = VT_BSTR;
        made.bstrVal = SysAllocString(value);
        return made;
    };
    const auto number = [](double value) {
        VARIANT made;
        VariantInit(&made);
        made.vt = VT_R8;
        made.dblVal = value;
        return made;
    };
    VARIANT countries;
    VariantInit(&countries);
    countries.vt = VT_ARRAY | VT_VARIANT;
    countries.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    for (LONG at = 0; at < 2; ++at) {
        VARIANT country = text(at ? u"France" : u"Germany");
        ASSERT_EQ(SafeArrayPutElement(countries.parray, &at, &country), S_OK);
        // SafeArrayPutElement stores a copy of the variant with a string of its own, so the local
        // one is freed in each pass.
        VariantClear(&country);
    }
    ComPtr<IQEParameterRange> days;
    ASSERT_EQ(m_engine->newRange(days.out()), S_OK);
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_DATE;
    first.date = 43466; // 1 January 2019
    VARIANT last = first;
    last.date = 43646; // 30 June 2019
    days->setLowerBound(first);
    days->setUpperBound(last);
    // The upper bound is left out of the range, so an order of 30 June itself is not selected.
    // This matches order_date < '2019-06-30' below, while the lower bound, left as it is, matches
    // >= '2019-01-01'.
    days->setUpperIncluded(VARIANT_FALSE);
    VARIANT range;
    VariantInit(&range);
    range.vt = VT_DISPATCH;
    // The pointer is lent without a reference being added. That is why `range` is missing from the
    // variants cleared below: clearing it would release the reference `days` holds.
    range.pdispVal = days.get();
    VARIANT none;
    VariantInit(&none);
    VARIANT freight = number(40);
    // The star is the wildcard and the underscore stands for itself, hence '%a!_%' ESCAPE '!' in
    // the SQL by hand. An unescaped underscore would match any character, and the negated test
    // would then drop a company for having any "a" that isn't its last letter.
    VARIANT pattern = text(u"*a_*");
    VARIANT prefix = text(u"B");

    // The children are added in the order of the hand-written WHERE, which makes the two easy to
    // compare: country, the OR of freight and shipped_date, order_date, and the two negated
    // company tests.
    ComPtr<IQESelection> either = term(2);
    either->addChild(comparison(m_orders.get(), u"freight", 5, freight).get());
    either->addChild(comparison(m_orders.get(), u"shipped_date", 11, none).get());
    ComPtr<IQESelection> all = term(1);
    all->addChild(comparison(m_customers.get(), u"country", 1, countries).get());
    all->addChild(either.get());
    // The operator is the same 1 as for the countries. The kind of value decides what it tests: an
    // array selects by list, a range object by its two bounds.
    all->addChild(comparison(m_orders.get(), u"order_date", 1, range).get());
    all->addChild(comparison(m_customers.get(), u"company", 10, pattern).get());
    all->addChild(comparison(m_customers.get(), u"company", 8, prefix).get());
    ComPtr<IQECollection> restrictions;
    m_query->getRestrictions(restrictions.out());
    ASSERT_EQ(restrictions->add(all.get()), S_OK);
    // The strings and the array are freed before the query opens, so the rows below also depend on
    // the tree having kept its values.
    for (VARIANT* value : {&countries, &freight, &pattern, &prefix})
        VariantClear(value);

    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK) << ToUtf8(errorInfoText()) << "\n" << ToUtf8(sqlText());
    const Rows rows = engineRows(rowset.get());
    const std::u16string sql = sqlText();
    EXPECT_EQ(sql.find(u"Germany"), std::u16string::npos) << "values are bound: " << ToUtf8(sql);
    BSTR withValues = nullptr;
    // This form of the text has the values written in, so databaseRows() can run it as it stands,
    // with nothing to bind.
    ASSERT_EQ(m_query->getSqlText(SqlTextWithValues, &withValues), S_OK);
    const std::u16string literal = takenText(withValues);
    EXPECT_NE(literal.find(u"'Germany'"), std::u16string::npos) << ToUtf8(literal);
    ASSERT_FALSE(rows.empty()) << ToUtf8(literal);
    EXPECT_EQ(rows, databaseRows(literal));
    // A check that owes nothing to the engine: the comparison above would still pass if the engine
    // printed and ran the same wrong WHERE.
    EXPECT_EQ(rows,
        databaseRows(u"SELECT o.order_id FROM orders o JOIN customers c ON o.customer_id = c.customer_id WHERE "
                     u"c.country IN ('Germany', 'France') AND (o.freight > 40 OR o.shipped_date IS NULL) AND "
                     u"o.order_date >= '2019-01-01' AND o.order_date < '2019-06-30' AND NOT (c.company LIKE "
                     u"'%a!_%' ESCAPE '!') AND NOT (c.company LIKE 'B%') ORDER BY o.order_id"));
}

// The linked value has 600 characters, 1200 bytes. Cut at 512 bytes it would be 256 characters and
// match no row where one is expected. The second case differs from the column in its last
// character alone, so it would match if both sides were cut. The third is exactly the 512-byte
// beginning and must not match.
TEST_P(DriverQueryTest, ALinkValueLongerThanFiveHundredTwelveBytesIsBoundWhole)
{
    const std::u16string longText(600, u'x');
    ComPtr<IQETable> command;
    ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"Long", u"Long", 7, 0, command.out()), S_OK);
    // The command text is set before the field is looked up, because long_text exists only as a
    // column of this SELECT.
    ASSERT_EQ(command->setCommandText((u"SELECT '" + longText + u"' AS long_text").c_str()), S_OK);
    add(&IQEQuery::getResultFields, command.get(), u"long_text");
    const struct {
        std::u16string linked;
        size_t rows;
    } cases[] = {{longText, 1u}, {longText.substr(0, 599) + u"y", 0u}, {longText.substr(0, 256), 0u}};
    for (const auto& each : cases) {
        std::vector<char16_t> slot(each.linked.begin(), each.linked.end());
        // The slot ends with a zero, and its size is given in bytes with that zero counted: 601
        // characters make 1202 bytes for the longest value.
        slot.push_back(0);
        ComPtr<IQEValue> value;
        ASSERT_EQ(m_engine->newBoundValue(slot.data(), static_cast<LONG>(slot.size() * sizeof(char16_t)),
                      u"{Long.long_text}", value.out()),
            S_OK);
        value->setValueType(11);
        SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
        LONG index = 0;
        // For an array of VT_UNKNOWN the interface pointer itself is passed, not its address. The
        // cast matters because the parameter is a void pointer, which would take any other base of
        // the object without complaint. The array adds a reference of its own.
        SafeArrayPutElement(array, &index, static_cast<IUnknown*>(value.get()));
        VARIANT values;
        VariantInit(&values);
        values.vt = VT_ARRAY | VT_UNKNOWN;
        values.parray = array;
        ComPtr<IQERowset> rowset;
        ASSERT_EQ(m_query->openWithValues(values, 4, rowset.out()), S_OK);
        // Clearing destroys the array and its reference to the value before any row is read.
        // `value` and `slot` stay alive until the end of the pass, and the same query is opened
        // again with the next value.
        VariantClear(&values);
        const Rows rows = engineRows(rowset.get());
        EXPECT_EQ(rows.size(), each.rows) << each.linked.size();
    }
}

TEST_P(DriverQueryTest, ACancelledRowsetReadsNoFurther)
{
    add(&IQEQuery::getResultFields, m_orders.get(), u"order_id");
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(m_query->open(4, rowset.out()), S_OK);
    auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
    // The flag starts as true so that the first check proves moveNext wrote false. That false is
    // then still there after the cancel, so the last check proves the flag is also set when the
    // call fails with E_ABORT.
    VARIANT_BOOL atEnd = VARIANT_TRUE;
    ASSERT_EQ(cursor->moveNext(&atEnd), S_OK);
    EXPECT_FALSE(atEnd);
    ASSERT_EQ(rowset->cancel(), S_OK);
    EXPECT_EQ(cursor->moveNext(&atEnd), E_ABORT);
    EXPECT_TRUE(atEnd);
}

// One engine writes two tables and their link to a stream in memory, and a second engine reads
// them back. Nothing but the bytes passes between the two, so whatever the restored table knows
// came from the session.
TEST_P(DriverQueryTest, TheSessionKeepsTablesAndLinksButNoSecret)
{
    const std::u16string secret = u"never-in-the-session-41";
    ComPtr<SqliteEngine> writing = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> connection = connect(writing.get(), u"PWD=" + secret);
    ASSERT_TRUE(connection);
    ComPtr<IQETable> orders;
    ComPtr<IQETable> customers;
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"orders", u"", 1, 0, orders.out()), S_OK);
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"customers", u"Buyer", 1, 0, customers.out()), S_OK);
    ComPtr<IQELink> link;
    writing->newLink(link.out());
    link->setFromField(fieldOf(orders.get(), u"customer_id").get());
    link->setToField(fieldOf(customers.get(), u"customer_id").get());

    auto stream = ComPtr<VectorStream>::adopt(new VectorStream);
    ComPtr<IQESessionWriter> writer;
    ASSERT_EQ(writing->newSessionWriter(writer.out()), S_OK);
    ASSERT_EQ(writer->setStream(stream.get()), S_OK);
    // The order counts: orders is written first, and the object fetched below under number 1 is
    // used as the orders table. Each pointer is lent to its variant, so none is cleared.
    for (IUnknown* object : {static_cast<IUnknown*>(orders.get()), static_cast<IUnknown*>(customers.get()),
             static_cast<IUnknown*>(link.get())}) {
        VARIANT one;
        VariantInit(&one);
        one.vt = VT_UNKNOWN;
        one.punkVal = object;
        ASSERT_EQ(writer->writeObjects(one, 0x30001, 1), S_OK);
    }
    ASSERT_EQ(writer->close(), S_OK);
    const std::vector<uint8_t>& bytes = stream->bytes();
    const auto* secretBytes = reinterpret_cast<const uint8_t*>(secret.data());
    // The secret is sought in its UTF-16 form, 23 characters as 46 bytes, and at every byte
    // offset, so it would be found even if it started at an odd one.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), secretBytes, secretBytes + secret.size() * 2), bytes.end());

    ComPtr<SqliteEngine> reading = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    auto readBack = ComPtr<VectorStream>::adopt(new VectorStream(bytes));
    ComPtr<IQESessionReader> reader;
    ASSERT_EQ(reading->newSessionReader(reader.out()), S_OK);
    ASSERT_EQ(reader->setStream(readBack.get()), S_OK);
    ASSERT_EQ(reader->read(1), S_OK);
    ComPtr<IDispatch> first;
    ASSERT_EQ(reader->getObject(1, first.out()), S_OK);
    auto table = ComPtr<IQETable>::query(first.get(), IID_IQETable);
    ASSERT_TRUE(table);
    ComPtr<IQEConnection> restored;
    ASSERT_EQ(table->getConnection(restored.out()), S_OK);
    BSTR driver = nullptr;
    restored->getDriverName(&driver);
    EXPECT_EQ(takenText(driver), GetParam() == Driver::Odbc ? u"lmdb_odbc.dll" : u"lmdb_sqlite.dll");
    BSTR text = nullptr;
    restored->getConnectionText(&text);
    const std::u16string restoredText = takenText(text);
    EXPECT_EQ(restoredText.find(u"PWD"), std::u16string::npos) << ToUtf8(restoredText);
    // The server of the tests takes any password: the restored connection
    // logs on without one and reads the same records.
    ASSERT_EQ(restored->connect(QEConnectNormal), S_OK);
    ComPtr<IQEQuery> query;
    reading->newQuery(query.out());
    ComPtr<IQECollection> results;
    query->getResultFields(results.out());
    results->add(fieldOf(table.get(), u"order_id").get());
    ComPtr<IQERowset> rowset;
    ASSERT_EQ(query->open(4, rowset.out()), S_OK);
    EXPECT_EQ(engineRows(rowset.get()).size(), 3000u);
}

// Each TEST_P above runs once per driver, and driverName ends the case's name in Sqlite or Odbc.
INSTANTIATE_TEST_SUITE_P(BothDrivers, DriverQueryTest, ::testing::Values(Driver::Sqlite, Driver::Odbc),
    drivertest::driverName);

} // namespace
