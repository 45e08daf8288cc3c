// The SQL tokenizer read as each dialect's server reads: every case is a
// text and its tokens as kind(text), layout as "_" and ";" bare, ending with
// the failure that stops the reading, if any.
#include "engines/queryengine/common/QESqlTokenizer.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string kindName(QESqlTokenKind kind)
{
    switch (kind) {
    case QESqlTokenKind::Layout:
        return "_";
    case QESqlTokenKind::Word:
        return "word";
    case QESqlTokenKind::Number:
        return "number";
    case QESqlTokenKind::Literal:
        return "literal";
    case QESqlTokenKind::QuotedName:
        return "name";
    case QESqlTokenKind::Parameter:
        return "parameter";
    case QESqlTokenKind::LineComment:
        return "line";
    case QESqlTokenKind::BlockComment:
        return "block";
    case QESqlTokenKind::Semicolon:
        return ";";
    case QESqlTokenKind::Symbol:
        return "symbol";
    }
    return "?";
}

std::string stepName(QESqlTokenizer::Step step)
{
    switch (step) {
    case QESqlTokenizer::Step::Unclosed:
        return "unclosed";
    case QESqlTokenizer::Step::Ambiguous:
        return "ambiguous";
    case QESqlTokenizer::Step::Terminator:
        return "terminator";
    default:
        return "?";
    }
}

// The tokens of `text` as the cases write them; a failure as
// "!failure@place(its text)".
std::string tokens(std::u16string_view text, QESqlDialect dialect)
{
    QESqlTokenizer tokenizer(text, dialect);
    std::string written;
    QESqlToken token;
    for (;;) {
        const QESqlTokenizer::Step step = tokenizer.next(token);
        if (step == QESqlTokenizer::Step::End)
            return written;
        if (!written.empty())
            written += " ";
        std::string part;
        for (char16_t c : tokenizer.textOf(token))
            part += c ? ToUtf8(std::u16string(1, c)) : std::string("<nul>");
        if (step != QESqlTokenizer::Step::Token) {
            QESqlToken again;
            EXPECT_EQ(tokenizer.next(again), step) << "a failure ends the reading";
            EXPECT_EQ(again.begin, token.begin);
            return written + "!" + stepName(step) + "@" + std::to_string(token.begin) + "(" + part + ")";
        }
        const bool bare = token.kind == QESqlTokenKind::Layout || token.kind == QESqlTokenKind::Semicolon;
        written += bare ? kindName(token.kind) : kindName(token.kind) + "(" + part + ")";
    }
}

struct Case {
    QESqlDialect dialect;
    std::u16string text;
    std::string tokens;
};

std::string dialectName(QESqlDialect dialect)
{
    return ToUtf8(QESqlDialectName(dialect));
}

void expectTokens(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.text, c.dialect), c.tokens) << dialectName(c.dialect) << ": " << ToUtf8(c.text);
}

constexpr QESqlDialect Sqlite = QESqlDialect::Sqlite;
constexpr QESqlDialect PostgreSql = QESqlDialect::PostgreSql;
constexpr QESqlDialect Standard = QESqlDialect::Standard;

TEST(QESqlTokenizerTest, LiteralsAndNamesKeepTheirQuotesWhole)
{
    expectTokens({
        {Sqlite, u"'it''s' x", "literal('it''s') _ word(x)"},
        {PostgreSql, u"'it''s' x", "literal('it''s') _ word(x)"},
        {Standard, u"'it''s' x", "literal('it''s') _ word(x)"},
        {Sqlite, u"\"a\"\"b\".c", "name(\"a\"\"b\") symbol(.) word(c)"},
        {PostgreSql, u"\"a;b\"", "name(\"a;b\")"},
        {Sqlite, u"[a;b]", "name([a;b])"},
        {Sqlite, u"[a]]", "name([a]) symbol(])"},
        {Sqlite, u"`a``;b`", "name(`a``;b`)"},
        {PostgreSql, u"[a;b]", "symbol([) word(a) ; word(b) symbol(])"},
        {Standard, u"`a;`", "symbol(`) word(a) ; symbol(`)"},
        {Sqlite, u"x'AB'", "word(x) literal('AB')"},
        {PostgreSql, u"U&'d\\0061t'", "word(U) symbol(&) literal('d\\0061t')"},
        {PostgreSql, u"E'it\\'s;' x", "literal(E'it\\'s;') _ word(x)"},
        {PostgreSql, u"e'a''b\\\\'", "literal(e'a''b\\\\')"},
        {PostgreSql, u"ABE'x'", "word(ABE) literal('x')"},
        {Sqlite, u"E'a\\'", "word(E) literal('a\\')"},
        {PostgreSql, u"'C:\\path' '\\\\'", "literal('C:\\path') _ literal('\\\\')"},
    });
}

TEST(QESqlTokenizerTest, DollarQuotesAreLiteralsOnPostgreSqlOnly)
{
    expectTokens({
        {PostgreSql, u"$$a;b$$", "literal($$a;b$$)"},
        {PostgreSql, u"$tag$ $x$ ; ' $tag$ 1", "literal($tag$ $x$ ; ' $tag$) _ number(1)"},
        {PostgreSql, u"$a$ $b$a$", "literal($a$ $b$a$)"},
        {PostgreSql, u"a$$b", "word(a$$b)"},
        {PostgreSql, u"1$$;$$", "number(1) literal($$;$$)"},
        {PostgreSql, u"$1 $", "parameter($1) _ symbol($)"},
        {PostgreSql, u"$1$$;$$", "parameter($1) literal($$;$$)"},
        {Sqlite, u"$$ x $$", "parameter($$) _ word(x) _ parameter($$)"},
        {Standard, u"$$;$$", "symbol($) symbol($) ; symbol($) symbol($)"},
    });
}

TEST(QESqlTokenizerTest, CommentsEndAsTheirDialectEndsThem)
{
    expectTokens({
        {Sqlite, u"1 -- '\n; x", "number(1) _ line(-- ') _ ; _ word(x)"},
        {PostgreSql, u"1 -- '\n; x", "number(1) _ line(-- ') _ ; _ word(x)"},
        {Sqlite, u"-- x\r; y", "line(-- x\r; y)"},
        {PostgreSql, u"-- x\r; y", "line(-- x) _ ; _ word(y)"},
        {Standard, u"-- x\r; y", "line(-- x) _ ; _ word(y)"},
        {Sqlite, u"a--b", "word(a) line(--b)"},
        {PostgreSql, u"1+--x", "number(1) symbol(+) line(--x)"},
        {Sqlite, u"/* ' ; */ 1", "block(/* ' ; */) _ number(1)"},
        {Sqlite, u"/*/ */", "block(/*/ */)"},
        {PostgreSql, u"/**/", "block(/**/)"},
        {Sqlite, u"/* /* */ ; */", "block(/* /* */) _ ; _ symbol(*) symbol(/)"},
        {Standard, u"/* /* */ ; */", "block(/* /* */) _ ; _ symbol(*) symbol(/)"},
        {PostgreSql, u"/* /* */ ; */ x", "block(/* /* */ ; */) _ word(x)"},
        {PostgreSql, u"/* a **/ b", "block(/* a **/) _ word(b)"},
    });
}

TEST(QESqlTokenizerTest, MarkersNumbersAndNamesAsSqliteReadsThem)
{
    expectTokens({
        {Sqlite, u"$a(';') x", "parameter($a(';')) _ word(x)"},
        {Sqlite, u"$a(' x", "parameter($a(') _ word(x)"},
        {Sqlite, u":name::x @v #t ?12 ?", "parameter(:name::x) _ parameter(@v) _ parameter(#t) _ parameter(?12) _ "
                                           "parameter(?)"},
        {Sqlite, u"1abc$ 0x1F 1.5e-3 .5", "number(1abc$) _ number(0x1F) _ number(1.5e-3) _ number(.5)"},
        {PostgreSql, u"1abc 1.5e-3 1e", "number(1) word(abc) _ number(1.5e-3) _ number(1) word(e)"},
        {Sqlite, u"a$b _x \u00e9t\u00e9", "word(a$b) _ word(_x) _ word(\xc3\xa9t\xc3\xa9)"},
        {Sqlite, u"t.5", "word(t) number(.5)"},
    });
}

TEST(QESqlTokenizerTest, WhatTheTextEndsInIsAFailure)
{
    expectTokens({
        {Sqlite, u"x 'abc", "word(x) _ !unclosed@2('abc)"},
        {Sqlite, u"[abc", "!unclosed@0([abc)"},
        {Sqlite, u"`abc", "!unclosed@0(`abc)"},
        {PostgreSql, u"\"abc", "!unclosed@0(\"abc)"},
        {Sqlite, u"1 /* x", "number(1) _ !unclosed@2(/* x)"},
        {PostgreSql, u"/* /* */", "!unclosed@0(/* /* */)"},
        {PostgreSql, u"$q$ x", "!unclosed@0($q$ x)"},
        {PostgreSql, u"E'\\'", "!unclosed@0(E'\\')"},
        {Sqlite, u"'it''s", "!unclosed@0('it''s)"},
        {Sqlite, u"-- to the end", "line(-- to the end)"},
    });
}

TEST(QESqlTokenizerTest, ALiteralWhoseEndABackslashDecidesIsAmbiguous)
{
    expectTokens({
        {PostgreSql, u"'a\\'; x", "!ambiguous@0('a\\')"},
        {PostgreSql, u"'\\'' ; x", "!ambiguous@0('\\'' ; x)"},
        {Standard, u"'a\\' ; x'", "!ambiguous@0('a\\')"},
        {Sqlite, u"'a\\' ; x", "literal('a\\') _ ; _ word(x)"},
    });
}

TEST(QESqlTokenizerTest, ANulCharacterEndsTheReadingWhereverItStands)
{
    expectTokens({
        {Sqlite, std::u16string(u"1 \0 ;", 5), "number(1) _ !terminator@2(<nul>)"},
        {PostgreSql, std::u16string(u"'a\0'", 4), "!terminator@2(<nul>)"},
        {Sqlite, std::u16string(u"-- a\0\n;", 7), "line(-- a) !terminator@4(<nul>)"},
    });
}

TEST(QESqlTokenizerTest, DialectsAreNamedBothWays)
{
    for (QESqlDialect dialect : {Standard, Sqlite, PostgreSql}) {
        QESqlDialect named = dialect == Sqlite ? PostgreSql : Sqlite;
        EXPECT_TRUE(QESqlDialectFromName(QESqlDialectName(dialect), named));
        EXPECT_EQ(named, dialect);
    }
    QESqlDialect kept = PostgreSql;
    EXPECT_TRUE(QESqlDialectFromName(u"postgresql", kept));
    EXPECT_FALSE(QESqlDialectFromName(u"PostgreSQL 16", kept));
    EXPECT_FALSE(QESqlDialectFromName(u"", kept));
    EXPECT_EQ(kept, PostgreSql);
}

} // namespace
