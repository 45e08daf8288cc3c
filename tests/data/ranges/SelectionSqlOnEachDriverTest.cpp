// Every operator of a range as the SQL each driver is sent for it over the
// sample data (lmdb_sqlite on the sample file, lmdb_odbc on the private
// PostgreSQL server, skipped when none runs): the statement's text pinned
// per driver, and the rows it selects those sqlite3 selects on the sample
// file with the condition written by hand.
#include "data/ranges/DataInterfaceSelections.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBDatabaseQuery.h"
#include "database/query/DBRowset.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/calendar/DayNumbers.h"
#include "platform/base/Utf.h"
#include "tests/data/ranges/SelectedIds.h"
#include "tests/engines/queryengine/EachDriver.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>

namespace {

using drivertest::Driver;

// Opens the sample data through the driver that GetParam names and gives the tests fields of its
// two tables. The connection and the data interface are made anew for each test, while the
// connection registry and the engine component are shared by the whole process and so are reset on
// both sides of a test.
class SelectionSqlOnEachDriver : public drivertest::ThroughEachDriver<reporttest::ReportTest> {
protected:
    void SetUp() override
    {
        ThroughEachDriver::SetUp();
        // A skip or a fatal failure in the base only returns from the base's own SetUp, so it has
        // to be asked for here; otherwise the lines below would go on to connect to a server that
        // may not be running.
        if (IsSkipped() || HasFatalFailure())
            return;
        // What an earlier test left in the shared registry and engine component goes first, then
        // the SQLite engine is installed, and only then is the component fetched. Fetching it
        // earlier would take the engine from before the reset.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // createDataInterface hands back a plain pointer; from here on m_data owns it, and
        // TearDown's reset deletes it.
        m_data.reset(made);
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        // Only the ODBC case names a driver. The other case leaves the connection's driver as
        // newConnection made it and gives just the path of the sample file, converted from UTF-8
        // to the UTF-16 text the call takes.
        if (GetParam() == Driver::Odbc) {
            ASSERT_EQ(m_connection->setDriverName(u"lmdb_odbc.dll"), S_OK);
            ASSERT_EQ(m_connection->putConnectionText(m_odbcText.c_str()), S_OK);
        } else {
            const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
            ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        }
        ASSERT_EQ(m_connection->connect(QEConnectNormal), S_OK);
        // Each name is passed twice, and the statements pinned below show it twice as well:
        // "orders" AS "orders". The tables are added after connect and before any query is built
        // on m_data.
        for (const char16_t* name : {u"orders", u"customers"}) {
            ComPtr<IQETable> table;
            ASSERT_EQ(m_connection->addTable(nullptr, nullptr, name, name, 1, 0, table.out()), S_OK);
            ASSERT_EQ(m_data->addTable(table.get()), Status::Ok);
        }
        orderId = m_report.addDatabaseField(u"orders", u"order_id", RDFieldDefinition::NumberType);
        employee = m_report.addDatabaseField(u"orders", u"employee_id", RDFieldDefinition::NumberType);
        customer = m_report.addDatabaseField(u"orders", u"customer_id", RDFieldDefinition::NumberType);
        shipped = m_report.addDatabaseField(u"orders", u"shipped_date", 9);
        customerId = m_report.addDatabaseField(u"customers", u"customer_id", RDFieldDefinition::NumberType);
        company = m_report.addDatabaseField(u"customers", u"company", 11);
    }
    // googletest calls this even after SetUp was skipped or stopped halfway, so each step has to
    // work with pointers that are still null. The objects are let go from the outside in, data
    // interface, connection, engine, before the registry is emptied and the engine class is
    // registered as null, so that nothing here still holds the engine when its class goes.
    void TearDown() override
    {
        m_data.reset();
        m_connection.reset();
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ReportTest::TearDown();
    }

    reporttest::TestReport m_report;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    std::unique_ptr<DBDataInterface> m_data;
    // Plain pointers to fields that m_report made; the fixture does not delete them. They stay
    // null when SetUp returned early.
    RDDatabaseFieldDefinition* orderId = nullptr;
    RDDatabaseFieldDefinition* employee = nullptr;
    RDDatabaseFieldDefinition* customer = nullptr;
    RDDatabaseFieldDefinition* shipped = nullptr;
    RDDatabaseFieldDefinition* customerId = nullptr;
    RDDatabaseFieldDefinition* company = nullptr;
};

// The first column of the rows sqlite3 selects on the sample file.
std::set<int64_t> selectionOnEachDriverSampleIds(const std::string& sql)
{
    // Goes straight to the file through sqlite3, past the engine and the driver under test, so the
    // expected ids do not depend on the code being checked. A file that does not open gives an
    // empty set, which the test's check for an empty expectation reports.
    return rangetest::SqliteIds(LUMORA_SAMPLE_DATABASE, sql);
}

// Puts one range at a time into a tree, sends it through SelectedIds and checks two things: the
// text after WHERE, which is pinned for each driver, and the ids that come back, which must be
// those of the handwritten condition.
TEST_P(SelectionSqlOnEachDriver, EachOperatorSendsItsOwnSql)
{
    namespace Op = FieldRangeOperator;
    using V = FieldRangeValue;
    // An end marked as not inclusive changes the operator that is sent: num(5) as the upper end of
    // a range gives <=, num(5, false) gives <.
    const auto num = [](double n, bool inclusive = true) { return V::ofNumber(n, inclusive); };
    const auto text = [](const char16_t* t) { return V::ofString(CString(t)); };
    const auto day = [](int16_t y, uint16_t m, uint16_t d) {
        return V::ofDate(static_cast<uint32_t>(DateToDayNumber(y, m, d)));
    };
    const bool odbc = GetParam() == Driver::Odbc;
    // Patterns and prefixes by GLOB and substr: sqlite3's LIKE ignores case,
    // the drivers' comparisons do not.
    const struct {
        // Operators over several ranges read their values in pairs: 1, 2, 4 (not included), 6
        // means 1 to 2 or above 4 up to 6. The operators on prefixes and patterns follow the same
        // layout, so each text stands twice but is sent as one parameter; B, B, N, N gives two
        // LIKE terms.
        FieldRange range;
        // SQLite's parameters are numbered in the order of the values, ODBC's are bare question
        // marks. A comparison with another field, or with null, has no parameter at all.
        const char* sqliteWhere;
        const char* odbcWhere;
        // Stands alone after WHERE, so an "or" at its top needs no brackets. A row whose field is
        // null passes neither a condition nor its negation, here as in the statement sent, so the
        // two sides agree on nulls without a term for them.
        const char* sampleWhere;
    } cases[] = {
        {FieldRange(employee, Op::EqualTo, {num(4)}),
            R"("orders"."employee_id" = ?1)",
            R"("orders"."employee_id" = ?)",
            "employee_id = 4"},
        {FieldRange(employee, Op::NotEqualTo, {num(4)}),
            R"(NOT ("orders"."employee_id" = ?1))",
            R"(NOT ("orders"."employee_id" = ?))",
            "employee_id <> 4"},
        {FieldRange(employee, Op::LessThan, {num(4)}),
            R"("orders"."employee_id" < ?1)",
            R"("orders"."employee_id" < ?)",
            "employee_id < 4"},
        {FieldRange(employee, Op::GreaterThan, {num(4)}),
            R"("orders"."employee_id" > ?1)",
            R"("orders"."employee_id" > ?)",
            "employee_id > 4"},
        {FieldRange(employee, Op::GreaterOrEqual, {num(4)}),
            R"("orders"."employee_id" >= ?1)",
            R"("orders"."employee_id" >= ?)",
            "employee_id >= 4"},
        {FieldRange(employee, Op::LessOrEqual, {num(4)}),
            R"("orders"."employee_id" <= ?1)",
            R"("orders"."employee_id" <= ?)",
            "employee_id <= 4"},
        {FieldRange(employee, Op::Between, {num(2), num(5, false)}),
            R"(("orders"."employee_id" >= ?1 AND "orders"."employee_id" < ?2))",
            R"(("orders"."employee_id" >= ? AND "orders"."employee_id" < ?))",
            "employee_id >= 2 AND employee_id < 5"},
        {FieldRange(employee, Op::NotBetween, {num(2), num(5)}),
            R"(NOT (("orders"."employee_id" >= ?1 AND "orders"."employee_id" <= ?2)))",
            R"(NOT (("orders"."employee_id" >= ? AND "orders"."employee_id" <= ?)))",
            "NOT (employee_id BETWEEN 2 AND 5)"},
        {FieldRange(employee, Op::OneOf, {num(1), num(3)}),
            R"("orders"."employee_id" IN (?1, ?2))",
            R"("orders"."employee_id" IN (?, ?))",
            "employee_id IN (1, 3)"},
        {FieldRange(employee, Op::NoneOf, {num(1), num(3)}),
            R"(NOT ("orders"."employee_id" IN (?1, ?2)))",
            R"(NOT ("orders"."employee_id" IN (?, ?)))",
            "employee_id NOT IN (1, 3)"},
        {FieldRange(employee, Op::InRanges, {num(1), num(2), num(4, false), num(6)}),
            R"((("orders"."employee_id" >= ?1 AND "orders"."employee_id" <= ?2) OR ("orders"."employee_id" > ?3 AND "orders"."employee_id" <= ?4)))",
            R"((("orders"."employee_id" >= ? AND "orders"."employee_id" <= ?) OR ("orders"."employee_id" > ? AND "orders"."employee_id" <= ?)))",
            "employee_id BETWEEN 1 AND 2 OR (employee_id > 4 AND employee_id <= 6)"},
        {FieldRange(employee, Op::NotInRanges, {num(1), num(2), num(4), num(6, false)}),
            R"(NOT ((("orders"."employee_id" >= ?1 AND "orders"."employee_id" <= ?2) OR ("orders"."employee_id" >= ?3 AND "orders"."employee_id" < ?4))))",
            R"(NOT ((("orders"."employee_id" >= ? AND "orders"."employee_id" <= ?) OR ("orders"."employee_id" >= ? AND "orders"."employee_id" < ?))))",
            "NOT (employee_id BETWEEN 1 AND 2 OR (employee_id >= 4 AND employee_id < 6))"},
        {FieldRange(shipped, Op::LessThan, {day(2019, 6, 1)}),
            R"("orders"."shipped_date" < ?1)",
            R"("orders"."shipped_date" < ?)",
            "shipped_date < '2019-06-01'"},
        {FieldRange(shipped, Op::IsNull),
            R"("orders"."shipped_date" IS NULL)",
            R"("orders"."shipped_date" IS NULL)",
            "shipped_date IS NULL"},
        {FieldRange(shipped, Op::IsNotNull),
            R"("orders"."shipped_date" IS NOT NULL)",
            R"("orders"."shipped_date" IS NOT NULL)",
            "shipped_date IS NOT NULL"},
        {FieldRange(customer, Op::EqualTo, {V::ofField(employee)}),
            R"("orders"."customer_id" = "orders"."employee_id")",
            R"("orders"."customer_id" = "orders"."employee_id")",
            "customer_id = employee_id"},
        {FieldRange(company, Op::StartsWith, {text(u"B"), text(u"B")}),
            R"("customers"."company" LIKE ?1 ESCAPE '!')",
            R"("customers"."company" LIKE ? ESCAPE '!')",
            "substr(company, 1, 1) = 'B'"},
        {FieldRange(company, Op::NotStartsWith, {text(u"B"), text(u"B")}),
            R"(NOT ("customers"."company" LIKE ?1 ESCAPE '!'))",
            R"(NOT ("customers"."company" LIKE ? ESCAPE '!'))",
            "substr(company, 1, 1) <> 'B'"},
        {FieldRange(company, Op::StartsWithOneOf, {text(u"B"), text(u"B"), text(u"N"), text(u"N")}),
            R"(("customers"."company" LIKE ?1 ESCAPE '!' OR "customers"."company" LIKE ?2 ESCAPE '!'))",
            R"(("customers"."company" LIKE ? ESCAPE '!' OR "customers"."company" LIKE ? ESCAPE '!'))",
            "substr(company, 1, 1) IN ('B', 'N')"},
        {FieldRange(company, Op::StartsWithNoneOf, {text(u"B"), text(u"B"), text(u"N"), text(u"N")}),
            R"(NOT (("customers"."company" LIKE ?1 ESCAPE '!' OR "customers"."company" LIKE ?2 ESCAPE '!')))",
            R"(NOT (("customers"."company" LIKE ? ESCAPE '!' OR "customers"."company" LIKE ? ESCAPE '!')))",
            "substr(company, 1, 1) NOT IN ('B', 'N')"},
        {FieldRange(company, Op::Like, {text(u"*a?e*"), text(u"*a?e*")}),
            R"("customers"."company" LIKE ?1 ESCAPE '!')",
            R"("customers"."company" LIKE ? ESCAPE '!')",
            "company GLOB '*a?e*'"},
        {FieldRange(company, Op::NotLike, {text(u"*a?e*"), text(u"*a?e*")}),
            R"(NOT ("customers"."company" LIKE ?1 ESCAPE '!'))",
            R"(NOT ("customers"."company" LIKE ? ESCAPE '!'))",
            "NOT (company GLOB '*a?e*')"},
        {FieldRange(company, Op::LikeOneOf, {text(u"*s"), text(u"*s"), text(u"B*"), text(u"B*")}),
            R"(("customers"."company" LIKE ?1 ESCAPE '!' OR "customers"."company" LIKE ?2 ESCAPE '!'))",
            R"(("customers"."company" LIKE ? ESCAPE '!' OR "customers"."company" LIKE ? ESCAPE '!'))",
            "company GLOB '*s' OR company GLOB 'B*'"},
        {FieldRange(company, Op::LikeNoneOf, {text(u"*s"), text(u"*s"), text(u"B*"), text(u"B*")}),
            R"(NOT (("customers"."company" LIKE ?1 ESCAPE '!' OR "customers"."company" LIKE ?2 ESCAPE '!')))",
            R"(NOT (("customers"."company" LIKE ? ESCAPE '!' OR "customers"."company" LIKE ? ESCAPE '!')))",
            "NOT (company GLOB '*s' OR company GLOB 'B*')"},
    };
    for (const auto& example : cases) {
        // company is the one field of the customers table among the cases. The id that is read has
        // to come from the same table as the condition, or the statement would name two tables and
        // not begin with the text expected below. A case on another customers field needs this
        // test widened.
        const bool ofCustomers = example.range.getField() == company;
        FieldRangeTree tree;
        ASSERT_EQ(tree.addRange(example.range), Status::Ok);
        std::string sql;
        const std::set<int64_t> rows = rangetest::SelectedIds(*m_data, *(ofCustomers ? customerId : orderId), tree, &sql);
        const std::string table = ofCustomers ? "customers" : "orders";
        const std::string id = ofCustomers ? "customer_id" : "order_id";
        const std::string select = "SELECT \"" + table + "\".\"" + id + "\" FROM \"" + table + "\" AS \"" + table
            + "\" WHERE ";
        // Has to be an assertion that ends the test: substr throws when the statement is shorter
        // than the prefix it is cut after.
        ASSERT_TRUE(sql.starts_with(select)) << sql;
        EXPECT_EQ(sql.substr(select.size()), odbc ? example.odbcWhere : example.sqliteWhere)
            << DescribeFieldRange(example.range);
        const std::set<int64_t> expected = selectionOnEachDriverSampleIds(
            "SELECT " + id + " FROM " + table + " WHERE " + example.sampleWhere);
        const std::set<int64_t> every = selectionOnEachDriverSampleIds("SELECT " + id + " FROM " + table);
        // Each condition sorts the rows: some pass it, some do not.
        EXPECT_FALSE(expected.empty()) << example.sampleWhere;
        // Without this a condition lost on the way to the driver could go unnoticed, since a
        // statement that selects every row would match an expectation that holds every row.
        EXPECT_LT(expected.size(), every.size()) << example.sampleWhere;
        // For ODBC the ids come from PostgreSQL and the expected ones from the sample file, so
        // both databases must hold the same records. Sets are compared, so the order of the rows
        // plays no part.
        EXPECT_EQ(rows, expected) << DescribeFieldRange(example.range) << "\n  " << sql;
    }
}

// Runs each test of the fixture once per driver, with the driver's name as the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Drivers, SelectionSqlOnEachDriver, ::testing::Values(Driver::Sqlite, Driver::Odbc),
    drivertest::driverName);

} // namespace
