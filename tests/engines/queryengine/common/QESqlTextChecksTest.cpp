// The lexical checks of SQL text: an expression that could add a statement,
// hide the rest of the built one or leave its parentheses is refused with
// the place of its fault; a statement a driver prepares is one statement,
// whatever a comment holds. The standard dialect passes only what every
// dialect's reading passes.
#include "engines/queryengine/common/QESqlTextChecks.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Short names for the tables below, where the same text often appears under several dialects with
// different answers.
constexpr QESqlDialect Sqlite = QESqlDialect::Sqlite;
constexpr QESqlDialect PostgreSql = QESqlDialect::PostgreSql;
constexpr QESqlDialect Standard = QESqlDialect::Standard;

// One text, read in one dialect, with the fault expected. The place is an index from 0 into the
// UTF-16 units of the text.
struct SqlTextCase {
    QESqlDialect dialect;
    std::u16string text;
    // No fault: the text passes.
    std::optional<QESqlFault> fault;
};

using Check = bool (*)(std::u16string_view, QESqlDialect, QESqlFault&);

// Runs the rows against any of the three checks, which share one signature, and expects true
// exactly where a row names no fault.
void expectFaults(Check check, const std::vector<SqlTextCase>& cases)
{
    for (const SqlTextCase& c : cases) {
        SCOPED_TRACE(ToUtf8(QESqlDialectName(c.dialect)) + ": " + ToUtf8(c.text));
        // Starts with a place that no row expects, so a check that refuses without filling in the
        // fault fails the comparison below.
        QESqlFault fault{QESqlFaultKind::Comment, 999};
        EXPECT_EQ(check(c.text, c.dialect, fault), !c.fault.has_value());
        if (c.fault) {
            EXPECT_EQ(fault.kind, c.fault->kind);
            EXPECT_EQ(fault.at, c.fault->at);
        }
    }
}

QESqlFault at(QESqlFaultKind kind, size_t place)
{
    return QESqlFault{kind, place};
}

TEST(QESqlTextChecksTest, AnExpressionHoldsNoStatementEndNoCommentAndPairedParentheses)
{
    using enum QESqlFaultKind;
    // The same text can differ by dialect. "$$;$$" is a literal in PostgreSQL, a parameter at 0 in
    // SQLite and a semicolon at 2 in the standard reading. In E'\';' SQLite gives the backslash no
    // meaning, so the literal ends at 3 and the semicolon at 4 is bare. A surplus closing
    // parenthesis is reported where it stands, a missing one at the end of the text: "count((a)"
    // gives 9, its length.
    expectFaults(CheckSqlExpressionText, {
        {Sqlite, u"a + 1", {}},
        {Sqlite, u"", {}},
        {Sqlite, u"a; DROP TABLE t", at(Semicolon, 1)},
        {PostgreSql, u"a; DROP TABLE t", at(Semicolon, 1)},
        {Sqlite, u"a -- x", at(Comment, 2)},
        {PostgreSql, u"a /* x */", at(Comment, 2)},
        {Sqlite, u"a) FROM secret WHERE (1", at(Parenthesis, 1)},
        {PostgreSql, u"count((a)", at(Parenthesis, 9)},
        {Sqlite, u"upper(a) || (b)", {}},
        {Sqlite, u"'a;--/*)' || \"b;c\" || [d--e] || `f/*`", {}},
        {PostgreSql, u"'a;--/*)' || \"b;c\" || $$d;--$$ || E'\\';' || $t$/*$t$", {}},
        {PostgreSql, u"[a;b]", at(Semicolon, 2)},
        {Sqlite, u"$$;$$", at(Parameter, 0)},
        {Sqlite, u"E'\\';'", at(Semicolon, 4)},
        {Standard, u"'a;b' || \"c;d\"", {}},
        {Standard, u"[a;b]", at(Semicolon, 2)},
        {Standard, u"$$;$$", at(Semicolon, 2)},
        {Standard, u"'it\\'s'", at(Ambiguous, 0)},
        {Sqlite, u"'abc", at(Unclosed, 0)},
        {Sqlite, std::u16string(u"a\0-- x", 6), at(Terminator, 1)},
        {Sqlite, u"a + ?", at(Parameter, 4)},
        {Sqlite, u"a + ?2", at(Parameter, 4)},
        {Sqlite, u"a + :x", at(Parameter, 4)},
        {Sqlite, u"a + @x", at(Parameter, 4)},
        {PostgreSql, u"a + $1", at(Parameter, 4)},
        {PostgreSql, u"a + ?", at(Parameter, 4)},
        {PostgreSql, u"a::integer", {}},
        {Sqlite, u"'?:x' || \"$y\" || [@z]", {}},
    });
}

TEST(QESqlTextChecksTest, ACommandIsOneStatementThatEndsOutsideALineComment)
{
    using enum QESqlFaultKind;
    // A line comment still open at the end is refused, since anything put behind the text would
    // become part of it. A line feed closes it; a lone carriage return does so in PostgreSQL but
    // not in SQLite. The place is where the comment starts, 16 after "SELECT a FROM t ".
    expectFaults(CheckSqlCommandText, {
        {Sqlite, u"SELECT a FROM t", {}},
        {Sqlite, u"SELECT a FROM t -- all\n", {}},
        {PostgreSql, u"SELECT a FROM t -- all\r", {}},
        {Sqlite, u"SELECT a FROM t -- all\r", at(TrailingComment, 16)},
        {PostgreSql, u"SELECT a FROM t -- all", at(TrailingComment, 16)},
        {Standard, u"SELECT a FROM t /* all */ -- rest", at(TrailingComment, 26)},
        {Sqlite, u"SELECT a FROM t /* all */", {}},
        {Sqlite, u"SELECT 1; SELECT 2", at(SecondStatement, 8)},
    });
}

TEST(QESqlTextChecksTest, AStatementIsOneWhateverItsCommentsHold)
{
    using enum QESqlFaultKind;
    expectFaults(CheckOneSqlStatement, {
        {PostgreSql, u"SELECT 1", {}},
        {PostgreSql, u"SELECT 1; ", {}},
        {Sqlite, u"SELECT 1;;\n-- done", {}},
        {PostgreSql, u"SELECT ';' AS x, $$;$$ AS y -- ;", {}},
        {PostgreSql, u"SELECT 1; SELECT 2", at(SecondStatement, 8)},
        {PostgreSql, u"SELECT 1 -- '\n; SELECT 2", at(SecondStatement, 14)},
        {PostgreSql, u"SELECT 1 /* ' */ ; SELECT 2", at(SecondStatement, 17)},
        {Sqlite, u"SELECT 1 /* ' */ ; SELECT 2", at(SecondStatement, 17)},
        {PostgreSql, u"SELECT 1 /* /* */ ; SELECT 2 */", {}},
        {Standard, u"SELECT 1 /* /* */ ; SELECT 2 */", at(SecondStatement, 18)},
        {PostgreSql, u"SELECT $$ ; $$; SELECT 2", at(SecondStatement, 14)},
        {PostgreSql, u"SELECT 'it\\'s'; SELECT 2", at(Ambiguous, 7)},
        {PostgreSql, u"SELECT 1 /* open", at(Unclosed, 9)},
        {PostgreSql, std::u16string(u"SELECT 1\0; SELECT 2", 19), at(Terminator, 8)},
    });
}

TEST(QESqlTextChecksTest, TheFaultTextQuotesTheOffendingPart)
{
    // The quote starts at the fault, not at the start of the text, and holds 40 characters: the 13
    // of "; DROP TABLE " and 27 of the 60 letters, then three dots.
    const std::u16string text = u"a; DROP TABLE " + std::u16string(60, u'x');
    QESqlFault fault;
    ASSERT_FALSE(CheckSqlExpressionText(text, Sqlite, fault));
    EXPECT_EQ(QESqlFaultText(fault, text),
        u"The SQL expression holds a \";\" outside its literals and quoted names: ; DROP TABLE "
            + std::u16string(27, u'x') + u"...");
    // A parenthesis fault quotes nothing from the text.
    ASSERT_FALSE(CheckSqlExpressionText(u"(a", Sqlite, fault));
    EXPECT_EQ(QESqlFaultText(fault, u"(a"), u"The SQL expression's parentheses do not pair.");
    // The length is given because the text would otherwise end at its NUL. In the quote the NUL
    // appears as a space, hence the two spaces before the semicolon.
    const std::u16string statement(u"SELECT 1\0;", 10);
    ASSERT_FALSE(CheckOneSqlStatement(statement, PostgreSql, fault));
    EXPECT_EQ(QESqlFaultText(fault, statement), u"The SQL text holds a NUL character:  ;");
}

} // namespace
