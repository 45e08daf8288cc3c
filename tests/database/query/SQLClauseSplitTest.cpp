#include "database/query/SQLClauseSplit.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char16_t* statement;
    const char16_t* selectList;
    const char16_t* fromClause;
    const char16_t* whereClause;
    const char16_t* groupByClause;
    const char16_t* orderByClause;
};

class SQLClauseSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SQLClauseSplitTest, SplitsTheStatementIntoItsClauses)
{
    const SplitCase& c = GetParam();
    SQLClauseSet clauses;
    splitSQLClauses(c.statement, clauses);
    EXPECT_EQ(clauses.selectList, c.selectList);
    EXPECT_EQ(clauses.fromClause, c.fromClause);
    EXPECT_EQ(clauses.whereClause, c.whereClause);
    EXPECT_EQ(clauses.groupByClause, c.groupByClause);
    EXPECT_EQ(clauses.orderByClause, c.orderByClause);
}

INSTANTIATE_TEST_SUITE_P(Statements, SQLClauseSplitTest,
    testing::Values(
        // Every clause but GROUP BY.
        SplitCase{u"SELECT a, b FROM t WHERE x = 1 ORDER BY a", u"a, b", u"t", u"x = 1", u"", u"a"},
        // GROUP BY ends where ORDER BY begins.
        SplitCase{u"SELECT c, SUM(q) FROM t GROUP BY c ORDER BY c DESC", u"c, SUM(q)", u"t", u"", u"c", u"c DESC"},
        // The WHERE of a sub-select inside parentheses is not the statement's.
        SplitCase{u"SELECT a FROM (SELECT a FROM t WHERE y = 2) s WHERE a > 0", u"a",
            u"(SELECT a FROM t WHERE y = 2) s", u"a > 0", u"", u""},
        // Lower-case keywords are found; the clauses keep their case.
        SplitCase{u"select Name from Customers where City = 'Bern'", u"Name", u"Customers", u"City = 'Bern'", u"",
            u""},
        // A FROM after a line break is hidden: the select list runs on.
        SplitCase{u"SELECT a\nFROM t WHERE x = 1", u"a\nFROM t", u"", u"x = 1", u"", u""},
        // Surrounding white space goes; clause texts are not trimmed further.
        SplitCase{u"  SELECT a FROM t  WHERE x = 1 \t", u"a", u"t ", u"x = 1", u"", u""},
        // A WHERE after the ORDER BY keyword belongs to the ORDER BY clause.
        SplitCase{u"SELECT a FROM t ORDER BY a WHERE b", u"a", u"t", u"", u"", u"a WHERE b"}));

TEST(SQLTopLevelKeywordTest, SkipsOccurrencesInsideParentheses)
{
    EXPECT_EQ(findTopLevelKeyword(u"a (b WHERE c) WHERE d", u" where "), 13);
    EXPECT_LT(findTopLevelKeyword(u"(x WHERE y)", u" WHERE "), 0);
    EXPECT_LT(findTopLevelKeyword(u"", u" WHERE "), 0);
    // Parentheses in quoted literals count too, as the plain split has it.
    EXPECT_LT(findTopLevelKeyword(u"a = '(' WHERE b", u" WHERE "), 0);
}

TEST(SQLNormalizeTextTest, TrimsAndUpperCasesUnlessAsked)
{
    EXPECT_EQ(normalizeSQLText(u"  select a \n", false), u"SELECT A");
    EXPECT_EQ(normalizeSQLText(u"  select a \n", true), u"select a");
    EXPECT_EQ(normalizeSQLText(u" \t ", false), u"");
}

TEST(SQLClauseComparisonTest, RaisesOnlyTheChangedClauses)
{
    SQLClauseOverrides overrides;
    SQLClauseComparison comparison(u"SELECT a FROM t WHERE x = 2 ORDER BY a", u"SELECT a FROM t WHERE x = 1 ORDER BY a");
    compareSQLClauses(comparison, &overrides);
    EXPECT_EQ(overrides.whereChanged, 1);
    EXPECT_EQ(overrides.whereClause, u"x = 2");
    EXPECT_EQ(overrides.fromChanged, 0);
    EXPECT_EQ(overrides.orderByChanged, 0);

    // A later comparison that changes nothing leaves the raised flag.
    SQLClauseComparison same(u"SELECT a FROM t", u"SELECT a FROM t");
    compareSQLClauses(same, &overrides);
    EXPECT_EQ(overrides.whereChanged, 1);
    EXPECT_EQ(overrides.whereClause, u"x = 2");
}

TEST(SQLClauseComparisonTest, CaseCountsAndTheSelectListDoesNot)
{
    SQLClauseOverrides overrides;
    SQLClauseComparison selectOnly(u"SELECT b FROM t ORDER BY a", u"SELECT a FROM t ORDER BY a");
    compareSQLClauses(selectOnly, &overrides);
    EXPECT_EQ(overrides.fromChanged + overrides.whereChanged + overrides.orderByChanged, 0);

    SQLClauseComparison cased(u"SELECT a FROM T ORDER BY A", u"SELECT a FROM t ORDER BY a");
    compareSQLClauses(cased, &overrides);
    EXPECT_EQ(overrides.fromChanged, 1);
    EXPECT_EQ(overrides.fromClause, u"T");
    EXPECT_EQ(overrides.orderByChanged, 1);
    EXPECT_EQ(overrides.orderByClause, u"A");
}

TEST(SQLClauseComparisonTest, AnEmptyStatementComparesNothing)
{
    SQLClauseOverrides overrides;
    overrides.whereClause = u"kept";
    SQLClauseComparison noCurrent(u"SELECT a FROM t WHERE x = 1", u"");
    compareSQLClauses(noCurrent, &overrides);
    EXPECT_EQ(overrides.whereChanged, 0);
    EXPECT_EQ(overrides.whereClause, u"kept");
    EXPECT_TRUE(noCurrent.newClauses.whereClause.IsEmpty());
    compareSQLClauses(noCurrent, nullptr);
}

} // namespace
