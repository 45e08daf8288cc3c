// Random selections over random records in an SQLite table: the rows that
// the engine's SQL for a field-range tree selects are the rows of the
// selection written as a WHERE clause when the tree expresses the whole
// selection, and a superset of them when it does not (a condition that is
// no range, or a part the server cannot take).
#include "data/ranges/DataInterfaceSelections.h"

#include "data/query/DSQuerySetUp.h"
#include "data/query/DatabaseQueryDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBDatabaseQuery.h"
#include "database/query/DBRowset.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "tests/data/ranges/RangeTestSupport.h"
#include "tests/data/ranges/SelectedIds.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace {

// The records get the ids 1 to 240. The row counts pinned in the last test were taken from exactly
// these records, so another number here changes them.
constexpr int RecordCount = 240;
constexpr int SelectionCount = 400;

// A selection written twice: as a formula and as SQL.
struct Written {
    std::string formula;
    std::string sql;
};

// Draws a random selection and writes it down in both languages at once, from the same draws, so
// that the SQL can serve as the answer to the formula. The same seed gives the same run of
// selections, and a failing round can be repeated.
class SelectionWriter {
public:
    explicit SelectionWriter(uint32_t seed) : m_random(seed) {}

    // Depth limits the nesting: at 0 the pick stays below 6 and is always a single comparison, so
    // a call with 3 gives at most eight comparisons.
    Written selection(int depth)
    {
        const int pick = below(depth > 0 ? 10 : 6);
        if (pick >= 6) {
            // Two statements rather than two calls in one expression, which fixes which side is
            // drawn first and with it the rest of the sequence.
            Written first = selection(depth - 1);
            Written second = selection(depth - 1);
            // Picks 6 and 8 join with "and", 7 and 9 with "or". One pick of 9 in three becomes a
            // negated "and" instead. The extra draw is made for a 9 alone, since the test on pick
            // comes first.
            const bool isAnd = pick % 2 == 0;
            if (pick == 9 && below(3) == 0)
                return {"not (" + first.formula + " and " + second.formula + ")",
                    "NOT (" + first.sql + " AND " + second.sql + ")"};
            // Each pair is bracketed in both texts, so the result does not hang on the two
            // languages ranking "and", "or" and "not" alike.
            return {"(" + first.formula + (isAnd ? " and " : " or ") + second.formula + ")",
                "(" + first.sql + (isAnd ? " AND " : " OR ") + second.sql + ")"};
        }
        return comparison();
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    std::string number() { return std::to_string(below(10)); }

    Written comparison()
    {
        static const char* const fields[] = {"a", "b", "c"};
        const std::string field = fields[below(3)];
        const std::string formulaField = "{orders." + field + "}";
        // Drawn before the case is chosen, so cases that have no use for a number still consume
        // one. Values run from 0 to 9, as in the records, so comparisons often meet equal values
        // and both ends of the scale.
        const std::string value = number();
        switch (below(16)) {
        case 0:
            return {formulaField + " = " + value, field + " = " + value};
        case 1:
            return {formulaField + " <> " + value, field + " <> " + value};
        case 2:
            return {formulaField + " < " + value, field + " < " + value};
        case 3:
            return {formulaField + " > " + value, field + " > " + value};
        case 4:
            return {formulaField + " <= " + value, field + " <= " + value};
        case 5:
            return {formulaField + " >= " + value, field + " >= " + value};
        case 6: {
            const std::string second = number();
            // The second value may equal the first, which tests a list with a duplicate.
            return {formulaField + " in [" + value + ", " + second + "]", field + " IN (" + value + ", " + second + ")"};
        }
        case 7: {
            // For 7 and 3 the formula says "in 7 to 3" and the SQL works out to BETWEEN 3 AND 7.
            // With two arguments SQLite's min and max are plain functions of a row, not
            // aggregates.
            const std::string high = number();
            // Written either way round: a backwards range is put in order.
            return {formulaField + " in " + value + " to " + high,
                field + " BETWEEN min(" + value + ", " + high + ") AND max(" + value + ", " + high + ")"};
        }
        case 8: {
            const std::string second = number();
            return {"not (" + formulaField + " in [" + value + ", " + second + "])",
                "NOT (" + field + " IN (" + value + ", " + second + "))"};
        }
        case 9:
            return {"IsNull(" + formulaField + ")", field + " IS NULL"};
        case 10:
            return {"not IsNull(" + formulaField + ")", field + " IS NOT NULL"};
        case 11: {
            // Two prefixes contain the wildcards of LIKE. The SQL compares with substr, which
            // takes them literally: "a%" fits only 'a%c' among the records' texts, while an
            // unescaped pattern would also take 'ab' and 'abc'. No text starts with "x", so that
            // prefix selects nothing.
            static const char* const prefixes[] = {"a", "ab", "a%", "a_", "b", "x"};
            const std::string prefix = prefixes[below(6)];
            return {"{orders.s} startsWith '" + prefix + "'",
                "substr(s, 1, " + std::to_string(prefix.size()) + ") = '" + prefix + "'"};
        }
        case 12:
            return {"Length({orders.s}) > 1", "length(s) > 1"};
        case 13:
            return below(2) ? Written{"True", "(1 = 1)"} : Written{"False", "(1 = 0)"};
        case 14:
            // The field may be b itself, and "b = b" holds for every row but those where b is
            // null.
            return {formulaField + " = {orders.b}", field + " = b"};
        default: {
            // Put in order, each end keeps whether it is included.
            const std::string high = number();
            // "_to" leaves out the first number as written. For 3 and 7 that is > 3 and <= 7; for
            // 7 and 3 the ends change places and the 7 stays left out, giving >= 3 and < 7. Two
            // equal numbers select nothing.
            const std::string where = std::stoi(value) <= std::stoi(high)
                ? "(" + field + " > " + value + " AND " + field + " <= " + high + ")"
                : "(" + field + " >= " + high + " AND " + field + " < " + value + ")";
            return {formulaField + " in " + value + " _to " + high, where};
        }
        }
    }

    std::mt19937 m_random;
};

// Gives each test its own SQLite file of random but repeatable records and a connection to it
// through the engine. Tests reach the same file in two ways, through m_data and straight through
// sqlite3, and compare what the two return.
class SelectionSqlPropertyTest : public rangetest::RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        m_databasePath = (m_folder.path() / "records.db").string();
        // The file has to be complete before the engine connects to it; the connection below is
        // given nothing but its path.
        ASSERT_TRUE(makeRecords());
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_data.reset(made);
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        const std::u16string text = u"Database={" + FromUtf8(m_databasePath) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        ComPtr<IQETable> orders;
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"orders", 1, 0, orders.out()), S_OK);
        ASSERT_EQ(m_data->addTable(orders.get()), Status::Ok);
        m_id = m_report.addDatabaseField(u"orders", u"id", RDFieldDefinition::NumberType);
    }
    void TearDown() override
    {
        // The data interface and the connection are let go before the shared registry and engine
        // class are reset, and the current error is cleared so that a failure in one test is not
        // met by the next.
        m_data.reset();
        m_connection.reset();
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
        RangeTest::TearDown();
    }

    // Writes the table with sqlite3 alone and gives false when the file cannot be opened or a
    // statement fails, which stops SetUp.
    bool makeRecords()
    {
        sqlite3* database = nullptr;
        if (sqlite3_open(m_databasePath.c_str(), &database) != SQLITE_OK)
            return false;
        // A fixed seed, so each test sees the same records. The pinned row counts depend on it, on
        // the order of the draws below and on how the standard library's uniform_int_distribution
        // maps them; one more draw anywhere shifts all that follow.
        std::mt19937 random(20261229);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        std::string sql = "CREATE TABLE orders (id INTEGER, a INTEGER, b INTEGER, c INTEGER, s TEXT);";
        // The texts include the two LIKE wildcards as ordinary characters, and NULL, so that
        // escaping and null handling show in the rows. The number passed to pick below has to
        // match the length of this list.
        static const char* const texts[] = {"'a'", "'ab'", "'abc'", "'a%c'", "'a_c'", "'b'", "'ba'", "''", "NULL"};
        // About one number in eight is null, some 30 of 240 records for each column; column a has
        // 26.
        const auto numberOrNull = [&] { return pick(8) == 0 ? std::string("NULL") : std::to_string(pick(10)); };
        for (int id = 1; id <= RecordCount; ++id) {
            // Drawn one after the other: the operands of one expression have no order.
            const std::string a = numberOrNull();
            const std::string b = numberOrNull();
            const std::string c = numberOrNull();
            const char* const text = texts[pick(9)];
            sql += "INSERT INTO orders VALUES (" + std::to_string(id) + ", " + a + ", " + b + ", " + c + ", " + text
                + ");";
        }
        // sqlite3_exec runs the statements of the string one after the other and stops at the
        // first that fails.
        const bool made = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(database);
        return made;
    }

    // Asks sqlite3 itself, without the engine; an empty condition gives the ids of the whole
    // table.
    std::set<int64_t> directly(const std::string& where)
    {
        return rangetest::SqliteIds(
            m_databasePath, "SELECT id FROM orders" + (where.empty() ? std::string() : " WHERE " + where));
    }

    // Declared before the other members and therefore destroyed after them, so nothing of the
    // fixture outlives the folder its database is in.
    TemporaryFolder m_folder;
    std::string m_databasePath;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    std::unique_ptr<DBDataInterface> m_data;
    RDDatabaseFieldDefinition* m_id = nullptr;
};

// Each round takes one selection through parsing, the tree, the cut to the server's abilities and
// the engine, and compares the ids with those of the handwritten SQL. Equality is asked for only
// when nothing was left out; otherwise extra rows are allowed, but a missing one is a failure.
TEST_F(SelectionSqlPropertyTest, CompleteTreesSelectTheRowsOfTheirSelectionAndIncompleteOnesASuperset)
{
    SelectionWriter writer(4242);
    int complete = 0;
    int partial = 0;
    for (int round = 0; round < SelectionCount; ++round) {
        Written written = writer.selection(3);
        const std::string& formula = written.formula;
        FLNodePtr parsed = parse(CString::FromUtf8(formula).GetString());
        ASSERT_TRUE(parsed) << formula;
        DatabaseFieldRangeTree tree;
        bool fully = false;
        ASSERT_EQ(tree.buildFromParseTree(parsed.get(), fully), Status::Ok) << formula;
        // Every other round the server takes neither ors nor null tests.
        rangetest::SetCapabilities server;
        // Only the tree is cut to these limits. The query still runs on the real SQLite engine, so
        // what is tested is that the part that remains selects enough rows.
        if (round % 2)
            server.flags = {{4, 0}, {5, 0}};
        bool reduced = false;
        ASSERT_EQ(tree.adaptToServer(server, reduced), Status::Ok) << formula;
        std::string engineSql;
        const std::set<int64_t> engineRows = rangetest::SelectedIds(*m_data, *m_id, tree, &engineSql);
        const std::set<int64_t> expected = directly(written.sql);
        const std::string context = formula + "\n  tree: " + tree.describe() + "\n  engine: " + engineSql
            + "\n  where: " + written.sql;
        // Both flags count: fully tells whether the tree took in the whole formula, reduced
        // whether adapting it to the server then dropped something.
        if (fully && !reduced) {
            ++complete;
            EXPECT_EQ(engineRows, expected) << context;
        } else {
            ++partial;
            // std::includes needs sorted input, which a std::set gives. With 3 and 8 expected, the
            // ids 3, 5, 8 pass and 3, 5 do not.
            EXPECT_TRUE(std::includes(engineRows.begin(), engineRows.end(), expected.begin(), expected.end()))
                << context;
        }
    }
    // Both halves of the property were put to the test.
    EXPECT_GT(complete, SelectionCount / 10);
    // More than 40 of the 400 rounds must fall on each side, so a tree that always calls itself
    // incomplete cannot pass on the weaker check alone.
    EXPECT_GT(partial, SelectionCount / 10);
}

// The rows of `sql` (numbers, a null as -1), for comparing group records.
std::vector<std::vector<double>> numberRows(const std::string& path, const std::string& sql)
{
    std::vector<std::vector<double>> rows;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<double> row;
            // The -1 for a null cannot be mistaken for a value: the columns hold 0 to 9 and the
            // sums of them are never negative.
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row.push_back(sqlite3_column_type(statement, column) == SQLITE_NULL
                        ? -1
                        : sqlite3_column_double(statement, column));
            rows.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

// A report grouped by a and then b, summing c for each group of b: with
// grouping on the server the data set of level 2 reads one record per
// group, the database's own GROUP BY, the selection applied first.
TEST_F(SelectionSqlPropertyTest, AGroupedReportReadsOneRecordPerGroupFromTheServer)
{
    ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    RDGroupAreaPair* inner = nullptr;
    // The order makes a the outer group and b the inner one, and the loop leaves inner at the
    // group of b, which the summary below is attached to. Each new group takes the current number
    // of groups as its index, 0 and then 1.
    for (RDFieldDefinition* condition : {static_cast<RDFieldDefinition*>(a), static_cast<RDFieldDefinition*>(b)}) {
        auto* group = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()),
            m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        group->setGroupOptions(RDGroupOptions(condition, 0, RDGroupOptions::Ascending));
        inner = group;
    }
    auto* total = new RDSummaryFieldDefinition(m_report.fields, u"total", c, inner);
    total->setKey(0, nullptr, 0, -1, 0);
    ASSERT_TRUE(m_report.fields->addField(total));
    total->addUse();
    m_report.definition->setPerformGroupingOnServer(true, false);
    RDFormulaFieldDefinition* selection = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"selection", selection, RDFieldDefinition::RecordSelection), 0u);
    // Both ends are included, as in the WHERE of the expected statement. Records with a null c are
    // dropped as well, so no group has a null sum.
    selection->setFormulaText(u"{orders.c} in 2 to 8", 0);
    m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, selection);

    DBDatabaseQuery query(m_data.get());
    DatabaseQueryDefinition definition(*m_data, query);
    DataInterfaceCapabilities server(*m_data);
    DataInterfaceSelectionFactory factory(*m_data);
    DSQuerySetUp setUp(*m_report.definition, 0, 2, 3, server, factory);
    ASSERT_EQ(setUp.refreshServerLists(), Status::Ok);
    // Both start as true, the opposite of what is expected, so the checks below fail if setUpQuery
    // leaves them untouched.
    bool nothing = true;
    bool never = true;
    ASSERT_EQ(setUp.setUpQuery(definition, nothing, never), Status::Ok);
    EXPECT_FALSE(nothing);
    EXPECT_FALSE(never);
    bool selectionOnServer = false;
    ASSERT_EQ(setUp.decideSelectionOnServer(selectionOnServer), Status::Ok);
    EXPECT_TRUE(selectionOnServer) << "group records are selected by the server alone";
    DBRowset rowset;
    ASSERT_EQ(query.execute(rowset, false, true), Status::Ok);
    std::vector<std::vector<double>> read;
    for (;;) {
        bool atEnd = true;
        ASSERT_EQ(rowset.moveNext(atEnd), Status::Ok);
        if (atEnd)
            break;
        std::vector<double> row;
        for (int32_t column = 0; column < rowset.getValueCount(); ++column) {
            VARIANT value;
            ASSERT_EQ(rowset.getValue(column, value), Status::Ok);
            VARIANT number;
            VariantInit(&number);
            // A null becomes -1 as in numberRows. A value that does not convert becomes -2, which
            // no expected row contains, so it shows up as a difference.
            row.push_back(value.vt == VT_NULL || value.vt == VT_EMPTY
                    ? -1
                    : (VariantChangeType(&number, &value, 0, VT_R8) == S_OK ? number.dblVal : -2));
            VariantClear(&value);
        }
        read.push_back(row);
    }
    // The rows are compared in order, so the engine has to return its groups sorted by a and then
    // b. SQLite sorts nulls first, and a null in a or b forms a group of its own.
    const auto expected = numberRows(m_databasePath,
        "SELECT a, b, SUM(c) FROM orders WHERE c >= 2 AND c <= 8 GROUP BY a, b ORDER BY a, b");
    // Guards against comparing nothing with nothing: numberRows gives an empty result when the
    // file does not open or the statement does not prepare.
    ASSERT_GT(expected.size(), 10u);
    EXPECT_EQ(read, expected);
}

} // namespace

// Every operator of a range as the SQL the driver is sent for it: the
// statement's text pinned, so that the operators' numbering may change
// while what reaches the database does not.
TEST_F(SelectionSqlPropertyTest, EachOperatorSendsItsOwnSql)
{
    namespace Op = FieldRangeOperator;
    using V = FieldRangeValue;
    const auto num = [](double n, bool inclusive = true) { return V::ofNumber(n, inclusive); };
    const auto text = [](const char16_t* t) { return V::ofString(CString(t)); };
    const struct {
        FieldRange range;
        const char* where;
        // The number of rows among the fixed records. A condition and its negation leave out the
        // nulls: 21 rows equal 4 and 193 do not, which makes 214, and the other 26 are those IS
        // NULL finds. The patterns are sent as parameters and do not appear in the pinned text, so
        // for LIKE this count is what shows a wrong pattern.
        size_t rows;
    } cases[] = {
        {FieldRange(a, Op::EqualTo, {num(4)}), R"("orders"."a" = ?1)", 21},
        {FieldRange(a, Op::NotEqualTo, {num(4)}), R"(NOT ("orders"."a" = ?1))", 193},
        {FieldRange(a, Op::LessThan, {num(4)}), R"("orders"."a" < ?1)", 82},
        {FieldRange(a, Op::GreaterThan, {num(4)}), R"("orders"."a" > ?1)", 111},
        {FieldRange(a, Op::GreaterOrEqual, {num(4)}), R"("orders"."a" >= ?1)", 132},
        {FieldRange(a, Op::LessOrEqual, {num(4)}), R"("orders"."a" <= ?1)", 103},
        {FieldRange(a, Op::Between, {num(2), num(5, false)}), R"(("orders"."a" >= ?1 AND "orders"."a" < ?2))", 66},
        {FieldRange(a, Op::NotBetween, {num(2), num(5)}), R"(NOT (("orders"."a" >= ?1 AND "orders"."a" <= ?2)))", 126},
        {FieldRange(a, Op::OneOf, {num(1), num(3)}), R"("orders"."a" IN (?1, ?2))", 38},
        {FieldRange(a, Op::NoneOf, {num(1), num(3)}), R"(NOT ("orders"."a" IN (?1, ?2)))", 176},
        {FieldRange(a, Op::InRanges, {num(1), num(2), num(4, false), num(6)}),
            R"((("orders"."a" >= ?1 AND "orders"."a" <= ?2) OR ("orders"."a" > ?3 AND "orders"."a" <= ?4)))", 92},
        {FieldRange(a, Op::NotInRanges, {num(1), num(2), num(4), num(6, false)}),
            R"(NOT ((("orders"."a" >= ?1 AND "orders"."a" <= ?2) OR ("orders"."a" >= ?3 AND "orders"."a" < ?4))))", 130},
        {FieldRange(s, Op::StartsWith, {text(u"ab"), text(u"ab")}), R"("orders"."s" LIKE ?1 ESCAPE '!')", 57},
        {FieldRange(s, Op::NotStartsWith, {text(u"ab"), text(u"ab")}), R"(NOT ("orders"."s" LIKE ?1 ESCAPE '!'))", 157},
        {FieldRange(s, Op::StartsWithOneOf, {text(u"a"), text(u"a"), text(u"b"), text(u"b")}),
            R"(("orders"."s" LIKE ?1 ESCAPE '!' OR "orders"."s" LIKE ?2 ESCAPE '!'))", 196},
        {FieldRange(s, Op::StartsWithNoneOf, {text(u"a"), text(u"a"), text(u"b"), text(u"b")}),
            R"(NOT (("orders"."s" LIKE ?1 ESCAPE '!' OR "orders"."s" LIKE ?2 ESCAPE '!')))", 18},
        {FieldRange(s, Op::Like, {text(u"a*c"), text(u"a*c")}), R"("orders"."s" LIKE ?1 ESCAPE '!')", 89},
        {FieldRange(s, Op::NotLike, {text(u"a?"), text(u"a?")}), R"(NOT ("orders"."s" LIKE ?1 ESCAPE '!'))", 183},
        {FieldRange(s, Op::LikeOneOf, {text(u"a*"), text(u"a*"), text(u"?b"), text(u"?b")}),
            R"(("orders"."s" LIKE ?1 ESCAPE '!' OR "orders"."s" LIKE ?2 ESCAPE '!'))", 151},
        {FieldRange(s, Op::LikeNoneOf, {text(u"a*"), text(u"a*"), text(u"?b"), text(u"?b")}),
            R"(NOT (("orders"."s" LIKE ?1 ESCAPE '!' OR "orders"."s" LIKE ?2 ESCAPE '!')))", 63},
        {FieldRange(a, Op::IsNull), R"("orders"."a" IS NULL)", 26},
        {FieldRange(a, Op::IsNotNull), R"("orders"."a" IS NOT NULL)", 214},
        {FieldRange(a, Op::EqualTo, {V::ofField(b)}), R"("orders"."a" = "orders"."b")", 17},
    };
    for (const auto& example : cases) {
        FieldRangeTree tree;
        ASSERT_EQ(tree.addRange(example.range), Status::Ok);
        std::string sql;
        // The ids are unique, so the size of the set is the number of rows selected.
        const size_t rows = rangetest::SelectedIds(*m_data, *m_id, tree, &sql).size();
        const std::string select = "SELECT \"orders\".\"id\" FROM \"orders\" AS \"orders\" WHERE ";
        ASSERT_TRUE(sql.starts_with(select)) << sql;
        EXPECT_EQ(sql.substr(select.size()), example.where) << DescribeFieldRange(example.range);
        EXPECT_EQ(rows, example.rows) << DescribeFieldRange(example.range);
    }
}
