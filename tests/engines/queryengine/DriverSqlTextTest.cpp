// A report's SQL expression text where the engine puts it into a statement,
// through both drivers (lmdb_odbc on the private PostgreSQL server, skipped
// when none runs): an expression that could end the statement, hide its
// rest or leave the parentheses around it is refused before any statement
// is prepared, whether a query selects it or the engine describes it, while
// the same characters inside literals and quoted names are computed. The
// engine describes an expression through a statement it builds with its
// connection's quote.
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQESqlExpressions.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEValues.h"
#include "tests/engines/queryengine/EachDriver.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/engines/queryengine/sqlite/SqliteTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace sqlitetest;

namespace {

using drivertest::Driver;

// The drivers type a computed number each in its own way.
bool isNumberType(LONG valueType)
{
    // Relies on the number types lying together between these two constants, both included. A type
    // placed between them counts as a number here.
    return valueType >= qevalues::ValueType::Int8s && valueType <= qevalues::ValueType::Currency;
}

// Whether `failure` is the engine's refusal of the text (QESqlFaultText),
// not a failure of the database that was given it.
bool isRefusalOfTheText(const std::u16string& failure)
{
    // The result code can't show who turned the text down, so the start of the message decides.
    // With no error text at all the answer is false, so a refusal without a message fails the
    // tests too.
    return failure.starts_with(u"The SQL ");
}

// Holds one engine, a connection to the sample data, the table orders and the engine's interface
// for SQL expressions. Text is tried along two paths: querySelecting() and computed() put it into
// a query's select list, and describe() has the engine report the type of its result.
class DriverSqlTextTest : public drivertest::ThroughEachDriver<> {
protected:
    void SetUp() override
    {
        ThroughEachDriver::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_connection = connect();
        ASSERT_TRUE(m_connection);
        m_orders = table(m_connection.get(), u"orders", u"orders");
        m_expressions = ComPtr<IQESqlExpressions>::query(m_engine.get(), IID_IQESqlExpressions);
        ASSERT_TRUE(m_expressions);
    }

    // A connection of the engine through the driver of the test, connected
    // unless `connected` is false.
    ComPtr<IQEConnection> connect(bool connected = true)
    {
        // An unconnected SQLite connection falls through to the code below and gets neither a
        // driver name nor a connection text. The dialect test depends on such a bare connection
        // answering "SQLite".
        if (GetParam() == Driver::Sqlite && connected)
            return connectTo(m_engine.get(), sampleDatabase());
        ComPtr<IQEConnection> connection;
        m_engine->newConnection(connection.out());
        if (GetParam() == Driver::Odbc) {
            EXPECT_EQ(connection->setDriverName(u"lmdb_odbc.dll"), S_OK);
            EXPECT_EQ(connection->putConnectionText(m_odbcText.c_str()), S_OK);
        }
        if (connected) {
            EXPECT_EQ(connection->connect(QEConnectNormal), S_OK);
        }
        return connection;
    }

    static ComPtr<IQETable> table(IQEConnection* connection, const char16_t* name, const char16_t* alias)
    {
        ComPtr<IQETable> made;
        EXPECT_EQ(connection->addTable(nullptr, nullptr, name, alias, 1, 0, made.out()), S_OK);
        return made;
    }

    // An expression field of `text` over orders.order_id.
    ComPtr<IQEField> expression(const std::u16string& text)
    {
        // The column ties the expression to orders, so even a text that names no column, such as
        // 'it''s;', is read from that table. `column` holds the reference while the array passes a
        // plain pointer.
        ComPtr<IDispatch> column = fieldOf(m_orders.get(), u"order_id");
        IDispatch* columns[] = {column.get()};
        ComPtr<IQEField> made;
        // Success is expected here for unfit texts as well: making the field does not judge the
        // text. The refusal comes when the query builds its SQL.
        EXPECT_EQ(m_engine->newExpressionField(text.c_str(), 11, 254, 1, columns, made.out()), S_OK);
        return made;
    }

    // A new query whose one result field is the expression `text`.
    ComPtr<IQEQuery> querySelecting(const std::u16string& text)
    {
        ComPtr<IQEQuery> query;
        m_engine->newQuery(query.out());
        ComPtr<IQECollection> results;
        query->getResultFields(results.out());
        EXPECT_EQ(results->add(expression(text).get(), VARIANT_FALSE), S_OK);
        return query;
    }

    // The rows the engine reads for the expression `text`.
    Rows computed(const std::u16string& text)
    {
        ComPtr<IQERowset> rowset;
        // The query is a temporary that is released at the end of this statement, so the rows are
        // read from the rowset after the test has let go of the query. A failed open gives no
        // rows, which callers catch by asserting that the result isn't empty.
        EXPECT_EQ(querySelecting(text)->open(4, rowset.out()), S_OK) << ToUtf8(errorInfoText());
        return rowset ? engineRows(rowset.get()) : Rows();
    }

    // The first value of each row.
    static std::vector<std::string> firstValues(const Rows& rows)
    {
        std::vector<std::string> values;
        for (const auto& row : rows)
            values.push_back(row.empty() ? std::string() : row.front());
        return values;
    }

    // Describes `text` over `tables` and passes on the engine's result. `valueType` is written on
    // success alone; after a refusal it keeps what the caller had in it.
    HRESULT describe(const std::u16string& text, const std::vector<IQETable*>& tables, LONG* valueType = nullptr)
    {
        // The pointers are converted one by one, since an array of IQETable pointers can't be
        // passed as an array of IDispatch pointers.
        std::vector<IDispatch*> given(tables.begin(), tables.end());
        ComPtr<IQEField> field;
        const HRESULT result = m_expressions->describeExpression(text.c_str(), static_cast<LONG>(given.size()),
            given.data(), field.out());
        if (SUCCEEDED(result) && valueType)
            field->getValueType(valueType);
        return result;
    }

    // First member, so last to be destroyed, after the interfaces and objects obtained from it.
    ComPtr<SqliteEngine> m_engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> m_connection;
    ComPtr<IQETable> m_orders;
    ComPtr<IQESqlExpressions> m_expressions;
};

// Each would add a statement, or comment out or step out of the rest of
// the statement built around it, which reads the orders.
const char16_t* const unfitExpressions[] = {
    u"orders.order_id; DELETE FROM orders",
    u"orders.order_id) FROM customers --",
    u"orders.order_id) FROM customers /* the rest */",
    u"orders.order_id) FROM customers WHERE (1 = 1",
    u"orders.order_id -- the FROM is gone",
    u"orders.order_id /* unclosed",
    u"'a' || orders.order_id || 'b",
};

TEST_P(DriverSqlTextTest, AnExpressionThatCouldEndOrHideTheStatementIsRefusedWhereItEntersTheSelect)
{
    // Put between parentheses, "orders.order_id) FROM customers --" would close them early, read
    // another table and comment out the rest. The text ending in "WHERE (1 = 1" has as many
    // opening as closing parentheses, so a mere count would pass it; what gives it away is that it
    // closes one before opening any. The last text leaves a literal open that would swallow what
    // follows.
    for (const char16_t* text : unfitExpressions) {
        SCOPED_TRACE(ToUtf8(text));
        ComPtr<IQEQuery> query = querySelecting(text);
        // Clears the thread's error object, so that a message left by the previous text can't pass
        // for this one's.
        SetErrorInfo(0, nullptr);
        BSTR sql = nullptr;
        EXPECT_EQ(query->getSqlText(-1, &sql), E_INVALIDARG) << ToUtf8(takenText(sql));
        EXPECT_TRUE(isRefusalOfTheText(errorInfoText())) << ToUtf8(errorInfoText());
        ComPtr<IQERowset> rowset;
        // Opening is tried separately from asking for the SQL: both must refuse the text, and no
        // rowset may come out.
        EXPECT_EQ(query->open(4, rowset.out()), E_INVALIDARG);
        EXPECT_FALSE(rowset);
    }
}

TEST_P(DriverSqlTextTest, TheSameCharactersInsideLiteralsAndQuotedNamesAreComputed)
{
    struct Case {
        std::u16string text;
        std::string value;
    };
    // Both databases read these alike. The doubled quote in 'it''s;' is one quote inside the
    // literal, giving it's; and not the end of the literal followed by a semicolon.
    std::vector<Case> cases = {
        {u"'a;b--c/*d)' || 'x'", "a;b--c/*d)x"},
        {u"(SELECT 'v' AS \"a;b--c/*)\")", "v"},
        {u"'it''s;'", "it's;"},
    };
    if (GetParam() == Driver::Sqlite) {
        // SQLite also takes names in square brackets and in backquotes, so the characters inside
        // those must not count either.
        cases.push_back({u"(SELECT 'w' AS [a;b--c/*)]) || (SELECT 'x' AS `d;--`)", "wx"});
    } else {
        cases.push_back({u"$$w;--/*)$$ || E'\\'x;' || $t$y'$t$", "w;--/*)'x;y'"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        const std::vector<std::string> values = firstValues(computed(c.text));
        // The expected list below takes its length from the result, so an empty result would equal
        // it. This check rules that out.
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values, std::vector<std::string>(values.size(), c.value));
    }
    const std::vector<std::string> numbered = firstValues(computed(u"'n;' || orders.order_id"));
    ASSERT_EQ(numbered.size(), 3000u);
    // The query has no sort field, so which order comes first is open and only the fixed beginning
    // is compared.
    EXPECT_EQ(numbered.front().substr(0, 2), "n;");
}

TEST_P(DriverSqlTextTest, TheEngineDescribesAnExpressionThroughAStatementOfItsOwn)
{
    // Aliases that break a statement unless they are quoted: the first contains a quote, which the
    // expressions below write doubled as "Ord ""ers", the second a semicolon and a comment mark.
    ComPtr<IQETable> orders = table(m_connection.get(), u"orders", u"Ord \"ers");
    ComPtr<IQETable> buyers = table(m_connection.get(), u"customers", u"Buy;ers -- x");
    LONG valueType = -1;
    ASSERT_EQ(describe(u"upper(\"Buy;ers -- x\".company)", {buyers.get()}, &valueType), S_OK)
        << ToUtf8(errorInfoText());
    EXPECT_EQ(valueType, qevalues::ValueType::String);
    // Two tables of one connection may be described together without a link between them.
    ASSERT_EQ(describe(u"\"Ord \"\"ers\".freight * 2 + \"Buy;ers -- x\".credit_limit", {orders.get(), buyers.get()},
                  &valueType),
        S_OK)
        << ToUtf8(errorInfoText());
    EXPECT_TRUE(isNumberType(valueType)) << valueType;
    ASSERT_EQ(describe(u"\"Ord \"\"ers\".order_id", {orders.get()}, &valueType), S_OK) << ToUtf8(errorInfoText());
    EXPECT_TRUE(isNumberType(valueType)) << valueType;

    for (const char16_t* text : unfitExpressions) {
        SCOPED_TRACE(ToUtf8(text));
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(describe(text, {m_orders.get()}), E_INVALIDARG);
        EXPECT_TRUE(isRefusalOfTheText(errorInfoText())) << ToUtf8(errorInfoText());
    }
    // A second connection to the same database still counts as another one. The aliases orders and
    // customers differ, so the refusal can't come from a clash of names, and the message is
    // checked to make sure.
    ComPtr<IQEConnection> other = connect();
    ComPtr<IQETable> elsewhere = table(other.get(), u"customers", u"customers");
    EXPECT_EQ(describe(u"1", {m_orders.get(), elsewhere.get()}), E_INVALIDARG);
    EXPECT_NE(errorInfoText().find(u"more than one connection"), std::u16string::npos) << ToUtf8(errorInfoText());
    // The aliases orders and ORDERS differ in case alone and are refused together. The temporary
    // table lives until the whole statement ends, so its plain pointer stays valid during the
    // call.
    EXPECT_EQ(describe(u"1", {m_orders.get(), table(m_connection.get(), u"customers", u"ORDERS").get()}),
        E_INVALIDARG);
    // A field is an IDispatch as well, so it gets past the compiler and has to be turned down by
    // the call itself.
    ComPtr<IDispatch> notATable = fieldOf(m_orders.get(), u"order_id");
    IDispatch* given[] = {notATable.get()};
    ComPtr<IQEField> field;
    EXPECT_EQ(m_expressions->describeExpression(u"1", 1, given, field.out()), E_INVALIDARG);
    EXPECT_EQ(m_expressions->describeExpression(u"1", 0, nullptr, field.out()), E_INVALIDARG);
}

TEST_P(DriverSqlTextTest, AConnectionGivesTheDialectOfItsDatabase)
{
    BSTR name = nullptr;
    ASSERT_EQ(m_expressions->getSqlDialect(m_connection.get(), &name), S_OK);
    EXPECT_EQ(takenText(name), GetParam() == Driver::Sqlite ? u"SQLite" : u"PostgreSQL");
    ComPtr<IQEConnection> unconnected = connect(false);
    ASSERT_EQ(m_expressions->getSqlDialect(unconnected.get(), &name), S_OK);
    // Without a connection the ODBC driver can't tell which database it will reach and answers
    // with the general "SQL". The SQLite driver has one dialect whether it is connected or not.
    EXPECT_EQ(takenText(name), GetParam() == Driver::Sqlite ? u"SQLite" : u"SQL");
    EXPECT_EQ(m_expressions->getSqlDialect(nullptr, &name), E_INVALIDARG);
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, DriverSqlTextTest, ::testing::Values(Driver::Sqlite, Driver::Odbc),
    drivertest::driverName);

// Table names that need quotes, on a database of the test's own.
TEST(SqliteSqlTextTest, ADescribedExpressionQuotesTheNamesOfItsTables)
{
    // Declared before the engine and the connection, so it outlives them and the database they
    // have open in it.
    TemporaryFolder folder;
    const std::string path = (folder.path() / "quoted.db").string();
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    // After C++ and SQL quoting the first table is called order "lines" and has a column named
    // unit price; the second is called notes; -- and would end the statement if its name went in
    // unquoted.
    ASSERT_EQ(sqlite3_exec(database,
                  "CREATE TABLE \"order \"\"lines\"\"\" (qty INTEGER, \"unit price\" REAL);"
                  "CREATE TABLE \"notes; --\" (body TEXT);"
                  "INSERT INTO \"order \"\"lines\"\"\" VALUES (3, 2.5); INSERT INTO \"notes; --\" VALUES ('x');",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(database);
    auto engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> connection = connectTo(engine.get(), FromUtf8(path));
    ComPtr<IQETable> lines;
    ComPtr<IQETable> notes;
    // The empty alias leaves the table to go by its own name, so the first expression below has to
    // spell it out with doubled quotes. The other table is reached through its plain alias n.
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"order \"lines\"", u"", 1, 0, lines.out()), S_OK);
    ASSERT_EQ(connection->addTable(nullptr, nullptr, u"notes; --", u"n", 1, 0, notes.out()), S_OK);
    auto expressions = ComPtr<IQESqlExpressions>::query(engine.get(), IID_IQESqlExpressions);
    IDispatch* tables[] = {lines.get(), notes.get()};
    struct Case {
        const char16_t* text;
        bool number;
    };
    const Case cases[] = {
        {u"\"order \"\"lines\"\"\".qty * \"order \"\"lines\"\"\".\"unit price\"", true},
        {u"n.body || 'y'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        ComPtr<IQEField> field;
        // Both tables are given for each expression though it uses one of them, so the names of
        // both have to be quoted properly for either case to succeed.
        ASSERT_EQ(expressions->describeExpression(c.text, 2, tables, field.out()), S_OK) << ToUtf8(errorInfoText());
        LONG valueType = -1;
        field->getValueType(&valueType);
        EXPECT_EQ(isNumberType(valueType), c.number) << valueType;
        // Together with the line above this allows two outcomes: a number that is not a string, or
        // a string that is not a number. A third type would fail one of the checks.
        EXPECT_EQ(valueType == qevalues::ValueType::String, !c.number) << valueType;
    }
}

} // namespace
