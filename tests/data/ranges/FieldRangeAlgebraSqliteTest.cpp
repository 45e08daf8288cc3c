// The algebra of conditions held against SQLite as an independent
// evaluator: random pairs of comparisons on an integer, a real and a date
// column, joined by "and" or "or", select the same rows as the one
// condition the algebra makes of them whenever it makes one.
#include "data/ranges/FieldRange.h"

#include "tests/data/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <set>
#include <string>

namespace {

namespace Op = FieldRangeOperator;

// With 20 possible integers and one value in ten null, about 13 of the 300 rows hold each integer,
// so a bound that is wrongly inclusive or exclusive shows up in the selected rows.
constexpr int AlgebraRowCount = 300;
constexpr int AlgebraRounds = 600;

// Dates compare by their day number in words[0], the form the d column stores. Numbers print with
// six decimals, which is exact for the quarter steps used here: 2.25 becomes 2.250000, and SQLite
// still finds 5.000000 equal to the integer 5.
std::string algebraNumberText(const FieldRangeValue& value)
{
    return value.kind == FieldRangeValue::Date ? std::to_string(value.words[0]) : std::to_string(value.number);
}

// One interval as SQL; open ends unbounded.
std::string algebraIntervalSql(const std::string& column, const FieldRangeValue& lower, const FieldRangeValue& upper)
{
    // The null test keeps an interval that is open at both ends from selecting null rows.
    std::string sql = "(" + column + " IS NOT NULL";
    if (!lower.isOpen())
        sql += " AND " + column + (lower.inclusive ? " >= " : " > ") + algebraNumberText(lower);
    if (!upper.isOpen())
        sql += " AND " + column + (upper.inclusive ? " <= " : " < ") + algebraNumberText(upper);
    return sql + ")";
}

// A range-like condition as SQL, written from its intervals.
std::string algebraConditionSql(const std::string& column, FieldRange condition)
{
    // The condition is a by-value copy, so whatever toRangeForm does to it cannot reach the
    // caller's x, y or result, which are used again afterwards.
    const bool positive = condition.isPositive();
    EXPECT_TRUE(condition.toRangeForm());
    std::string sql;
    FieldRangeValue lower;
    FieldRangeValue upper;
    for (size_t at = 0; condition.getInterval(at, lower, upper); ++at)
        sql += (sql.empty() ? "" : " OR ") + algebraIntervalSql(column, lower, upper);
    // A condition without intervals selects nothing, and 0 is false in SQLite. The negative form
    // then turns it into every row that is not null.
    if (sql.empty())
        sql = "0";
    // For a negative code the intervals describe what is excluded. On a null row the inner SQL is
    // false rather than null, so NOT alone would select that row; the outer null test keeps it
    // out.
    return positive ? "(" + sql + ")" : "(" + column + " IS NOT NULL AND NOT (" + sql + "))";
}

class FieldRangeAlgebraSqliteTest : public rangetest::RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        m_integer = m_report.addDatabaseField(u"t", u"i", 4);
        m_real = m_report.addDatabaseField(u"t", u"r", 6);
        m_date = m_report.addDatabaseField(u"t", u"d", 9);
        ASSERT_EQ(sqlite3_open(":memory:", &m_database), SQLITE_OK);
        // The seed is fixed so that a failure can be repeated with the same table under the same
        // standard library.
        std::mt19937 random(20270102);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        std::string sql = "CREATE TABLE t (id INTEGER, i INTEGER, r REAL, d INTEGER);";
        const auto orNull = [&](std::string value) { return pick(10) == 0 ? std::string("NULL") : value; };
        for (int id = 0; id < AlgebraRowCount; ++id)
            sql += "INSERT INTO t VALUES (" + std::to_string(id) + ", " + orNull(std::to_string(pick(20))) + ", "
                + orNull(std::to_string(pick(40) / 4.0)) + ", " + orNull(std::to_string(45000 + pick(20))) + ");";
        ASSERT_EQ(sqlite3_exec(m_database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed; closing a null handle does
        // nothing. Every statement must be finalized before this point, as rowsOf does, or SQLite
        // refuses to close.
        sqlite3_close(m_database);
        RangeTest::TearDown();
    }

    // Ids come back as a set, so the order in which SQLite visits the rows cannot matter. If the
    // SQL does not compile, the expectation fails and the null statement skips the loop.
    std::set<int> rowsOf(const std::string& where)
    {
        std::set<int> ids;
        const std::string sql = "SELECT id FROM t WHERE " + where;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            ids.insert(sqlite3_column_int(statement, 0));
        sqlite3_finalize(statement);
        return ids;
    }

    sqlite3* m_database = nullptr;
    RDDatabaseFieldDefinition* m_integer = nullptr;
    RDDatabaseFieldDefinition* m_real = nullptr;
    RDDatabaseFieldDefinition* m_date = nullptr;
};

TEST_F(FieldRangeAlgebraSqliteTest, EveryConditionTheAlgebraMakesSelectsTheRowsOfItsParts)
{
    std::mt19937 random(7);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const struct {
        RDDatabaseFieldDefinition* field;
        const char* column;
    } columns[] = {{m_integer, "i"}, {m_real, "r"},
        {m_date, "d"}};
    int made = 0;
    for (int round = 0; round < AlgebraRounds; ++round) {
        const auto& column = columns[pick(3)];
        RDDatabaseFieldDefinition* field = column.field;
        const bool isDate = field == m_date;
        // Values come from the same spans as the table's rows, so bounds often fall exactly on
        // stored values, where inclusive and exclusive differ.
        const auto value = [&](bool inclusive) {
            return isDate ? FieldRangeValue::ofDate(static_cast<uint32_t>(45000 + pick(20)), inclusive)
                          : FieldRangeValue::ofNumber(field == m_real ? pick(40) / 4.0 : pick(20), inclusive);
        };
        const auto condition = [&] {
            const int code = 1 + pick(12);
            FieldValueList values;
            switch (code) {
            case Op::EqualTo:
            case Op::NotEqualTo:
                values = {value(true)};
                break;
            // The strict comparisons carry exclusive bounds and the other two inclusive ones, so
            // the flag always agrees with the code.
            case Op::LessThan:
            case Op::GreaterThan:
                values = {value(false)};
                break;
            case Op::LessOrEqual:
            case Op::GreaterOrEqual:
                values = {value(true)};
                break;
            case Op::OneOf:
            case Op::NoneOf:
                values = {value(true), value(true), value(true)};
                break;
            default: {
                // This range is only a helper for putting each random pair in order, for example 9
                // to 1 into 1 to 9. Its values are then handed to a condition with the code really
                // drawn.
                FieldRange pairs(field, Op::InRanges);
                const int count = code == Op::Between || code == Op::NotBetween ? 1 : 2;
                for (int at = 0; at < count; ++at) {
                    pairs.values().push_back(value(pick(2) == 0));
                    pairs.values().push_back(value(pick(2) == 0));
                }
                pairs.fixReversedPairs();
                values = pairs.getValues();
                break;
            }
            }
            return FieldRange(field, code, values);
        };
        // x and y stay untouched because the expected SQL is written from them later, while
        // andWith and orWith may change both the object and the argument.
        const FieldRange x = condition();
        const FieldRange y = condition();
        const bool isAnd = pick(2) == 0;
        FieldRange result = x;
        FieldRange other = y;
        bool ok = false;
        if (isAnd)
            result.andWith(other, false, true, ok);
        else
            result.orWith(other, true, ok);
        // The algebra may decline a combination, and then there is no single condition to compare.
        if (!ok)
            continue;
        ++made;
        const std::string parts = "(" + algebraConditionSql(column.column, x) + (isAnd ? " AND " : " OR ")
            + algebraConditionSql(column.column, y) + ")";
        const std::string joined = algebraConditionSql(column.column, result);
        EXPECT_EQ(rowsOf(joined), rowsOf(parts)) << parts << "\n  became " << joined;
    }
    // Without this floor of 150 combined conditions, the test would pass even if the algebra
    // declined every round.
    EXPECT_GT(made, AlgebraRounds / 4);
}

} // namespace
