// The SQL tokenizer read as each dialect's server reads: every case is a
// text and its tokens as kind(text), layout as "_" and ";" bare, ending with
// the failure that stops the reading, if any.
#include "engines/queryengine/common/QESqlTokenizer.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the first half of kind(text); Layout and Semicolon get bare marks, which tokens() writes
// without their text. The switch has no default, so a compiler that warns of unhandled enumerators
// can point out a kind added later. Until then such a kind is written as "?", which matches no
// expected text.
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

// Names just the steps that stop a reading early. tokens() returns on End and writes Token by kind
// before it gets here, so the default serves a step these cases do not know, shown as
// "!?@place(...)" in the mismatch.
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
    // Filled anew by each next(), also by one that fails: its begin and text then tell where and
    // on what the reading stopped.
    QESqlToken token;
    for (;;) {
        const QESqlTokenizer::Step step = tokenizer.next(token);
        if (step == QESqlTokenizer::Step::End)
            return written;
        // The space goes before every part but the first, failures included, so an empty text
        // gives "" and no result has a blank at its end.
        if (!written.empty())
            written += " ";
        // Converted one UTF-16 unit at a time so that a NUL can be shown as "<nul>". A surrogate
        // pair would reach ToUtf8 as two halves, so the texts of the cases keep to characters of a
        // single unit.
        std::string part;
        for (char16_t c : tokenizer.textOf(token))
            part += c ? ToUtf8(std::u16string(1, c)) : std::string("<nul>");
        // A failure has to be lasting: a second next() must report the same step at the same
        // place. It writes to a token of its own, so that the first one's begin is still there to
        // compare and print.
        if (step != QESqlTokenizer::Step::Token) {
            QESqlToken again;
            EXPECT_EQ(tokenizer.next(again), step) << "a failure ends the reading";
            EXPECT_EQ(again.begin, token.begin);
            return written + "!" + stepName(step) + "@" + std::to_string(token.begin) + "(" + part + ")";
        }
        // The text of a layout token is dropped, so "_" stands for one blank as well as for a line
        // end, and the cases do not check how long it was.
        const bool bare = token.kind == QESqlTokenKind::Layout || token.kind == QESqlTokenKind::Semicolon;
        written += bare ? kindName(token.kind) : kindName(token.kind) + "(" + part + ")";
    }
}

// The text is an owned string with its own length rather than a pointer, which lets a case carry a
// NUL in its middle.
struct TokenizerCase {
    QESqlDialect dialect;
    std::u16string text;
    std::string tokens;
};

std::string dialectName(QESqlDialect dialect)
{
    return ToUtf8(QESqlDialectName(dialect));
}

// Uses EXPECT, so one wrong case does not hide those after it. As all cases share this one check,
// the message adds the dialect and the text to tell them apart.
void expectTokens(const std::vector<TokenizerCase>& cases)
{
    for (const TokenizerCase& c : cases)
        EXPECT_EQ(tokens(c.text, c.dialect), c.tokens) << dialectName(c.dialect) << ": " << ToUtf8(c.text);
}

constexpr QESqlDialect SqliteDialect = QESqlDialect::Sqlite;
constexpr QESqlDialect PostgreSqlDialect = QESqlDialect::PostgreSql;
constexpr QESqlDialect StandardDialect = QESqlDialect::Standard;

// A doubled quote continues a literal or name, but a bracket has no such form: [a]] closes at the
// first ] and leaves the second as a symbol. The E prefix counts when it stands alone, so ABE'x'
// is a word and a plain literal, while in E'it\'s;' the escaped quote keeps the semicolon inside.
// Elsewhere on PostgreSQL a backslash is accepted where it cannot change the end, as in 'C:\path'.
TEST(QESqlTokenizerTest, LiteralsAndNamesKeepTheirQuotesWhole)
{
    expectTokens({
        {SqliteDialect, u"'it''s' x", "literal('it''s') _ word(x)"},
        {PostgreSqlDialect, u"'it''s' x", "literal('it''s') _ word(x)"},
        {StandardDialect, u"'it''s' x", "literal('it''s') _ word(x)"},
        {SqliteDialect, u"\"a\"\"b\".c", "name(\"a\"\"b\") symbol(.) word(c)"},
        {PostgreSqlDialect, u"\"a;b\"", "name(\"a;b\")"},
        {SqliteDialect, u"[a;b]", "name([a;b])"},
        {SqliteDialect, u"[a]]", "name([a]) symbol(])"},
        {SqliteDialect, u"`a``;b`", "name(`a``;b`)"},
        {PostgreSqlDialect, u"[a;b]", "symbol([) word(a) ; word(b) symbol(])"},
        {StandardDialect, u"`a;`", "symbol(`) word(a) ; symbol(`)"},
        {SqliteDialect, u"x'AB'", "word(x) literal('AB')"},
        {PostgreSqlDialect, u"U&'d\\0061t'", "word(U) symbol(&) literal('d\\0061t')"},
        {PostgreSqlDialect, u"E'it\\'s;' x", "literal(E'it\\'s;') _ word(x)"},
        {PostgreSqlDialect, u"e'a''b\\\\'", "literal(e'a''b\\\\')"},
        {PostgreSqlDialect, u"ABE'x'", "word(ABE) literal('x')"},
        {SqliteDialect, u"E'a\\'", "word(E) literal('a\\')"},
        {PostgreSqlDialect, u"'C:\\path' '\\\\'", "literal('C:\\path') _ literal('\\\\')"},
    });
}

// The closing tag must equal the opening one, so $x$ inside $tag$ is content, and $a$ $b$a$ closes
// on its last three characters although $b$ could be read there too. A dollar after a letter
// belongs to the word (a$$b), but a number or $1 does not take it, and a quote begins right
// behind.
TEST(QESqlTokenizerTest, DollarQuotesAreLiteralsOnPostgreSqlOnly)
{
    expectTokens({
        {PostgreSqlDialect, u"$$a;b$$", "literal($$a;b$$)"},
        {PostgreSqlDialect, u"$tag$ $x$ ; ' $tag$ 1", "literal($tag$ $x$ ; ' $tag$) _ number(1)"},
        {PostgreSqlDialect, u"$a$ $b$a$", "literal($a$ $b$a$)"},
        {PostgreSqlDialect, u"a$$b", "word(a$$b)"},
        {PostgreSqlDialect, u"1$$;$$", "number(1) literal($$;$$)"},
        {PostgreSqlDialect, u"$1 $", "parameter($1) _ symbol($)"},
        {PostgreSqlDialect, u"$1$$;$$", "parameter($1) literal($$;$$)"},
        {SqliteDialect, u"$$ x $$", "parameter($$) _ word(x) _ parameter($$)"},
        {StandardDialect, u"$$;$$", "symbol($) symbol($) ; symbol($) symbol($)"},
    });
}

TEST(QESqlTokenizerTest, CommentsEndAsTheirDialectEndsThem)
{
    expectTokens({
        {SqliteDialect, u"1 -- '\n; x", "number(1) _ line(-- ') _ ; _ word(x)"},
        {PostgreSqlDialect, u"1 -- '\n; x", "number(1) _ line(-- ') _ ; _ word(x)"},
        {SqliteDialect, u"-- x\r; y", "line(-- x\r; y)"},
        {PostgreSqlDialect, u"-- x\r; y", "line(-- x) _ ; _ word(y)"},
        {StandardDialect, u"-- x\r; y", "line(-- x) _ ; _ word(y)"},
        {SqliteDialect, u"a--b", "word(a) line(--b)"},
        {PostgreSqlDialect, u"1+--x", "number(1) symbol(+) line(--x)"},
        {SqliteDialect, u"/* ' ; */ 1", "block(/* ' ; */) _ number(1)"},
        {SqliteDialect, u"/*/ */", "block(/*/ */)"},
        {PostgreSqlDialect, u"/**/", "block(/**/)"},
        {SqliteDialect, u"/* /* */ ; */", "block(/* /* */) _ ; _ symbol(*) symbol(/)"},
        {StandardDialect, u"/* /* */ ; */", "block(/* /* */) _ ; _ symbol(*) symbol(/)"},
        {PostgreSqlDialect, u"/* /* */ ; */ x", "block(/* /* */ ; */) _ word(x)"},
        {PostgreSqlDialect, u"/* a **/ b", "block(/* a **/) _ word(b)"},
    });
}

// A SQLite $ parameter takes its parenthesised suffix whole, quotes and semicolon included, and a
// blank ends an unclosed one: in $a(' x the quote starts no literal. PostgreSQL gives back what is
// no part of a number, so 1e is 1 and the word e.
TEST(QESqlTokenizerTest, MarkersNumbersAndNamesAsSqliteReadsThem)
{
    expectTokens({
        {SqliteDialect, u"$a(';') x", "parameter($a(';')) _ word(x)"},
        {SqliteDialect, u"$a(' x", "parameter($a(') _ word(x)"},
        {SqliteDialect, u":name::x @v #t ?12 ?", "parameter(:name::x) _ parameter(@v) _ parameter(#t) _ parameter(?12) _ "
                                           "parameter(?)"},
        {SqliteDialect, u"1abc$ 0x1F 1.5e-3 .5", "number(1abc$) _ number(0x1F) _ number(1.5e-3) _ number(.5)"},
        {PostgreSqlDialect, u"1abc 1.5e-3 1e", "number(1) word(abc) _ number(1.5e-3) _ number(1) word(e)"},
        {SqliteDialect, u"a$b _x \u00e9t\u00e9", "word(a$b) _ word(_x) _ word(\xc3\xa9t\xc3\xa9)"},
        {SqliteDialect, u"t.5", "word(t) number(.5)"},
    });
}

// The place reported is where the open token began, not where the text ran out: 2 for x 'abc. A
// line comment is the exception, since the end of the text closes it properly.
TEST(QESqlTokenizerTest, WhatTheTextEndsInIsAFailure)
{
    expectTokens({
        {SqliteDialect, u"x 'abc", "word(x) _ !unclosed@2('abc)"},
        {SqliteDialect, u"[abc", "!unclosed@0([abc)"},
        {SqliteDialect, u"`abc", "!unclosed@0(`abc)"},
        {PostgreSqlDialect, u"\"abc", "!unclosed@0(\"abc)"},
        {SqliteDialect, u"1 /* x", "number(1) _ !unclosed@2(/* x)"},
        {PostgreSqlDialect, u"/* /* */", "!unclosed@0(/* /* */)"},
        {PostgreSqlDialect, u"$q$ x", "!unclosed@0($q$ x)"},
        {PostgreSqlDialect, u"E'\\'", "!unclosed@0(E'\\')"},
        {SqliteDialect, u"'it''s", "!unclosed@0('it''s)"},
        {SqliteDialect, u"-- to the end", "line(-- to the end)"},
    });
}

// If a backslash escapes, 'a\'; x goes on past the second quote; if not, it ends there and the
// semicolon splits statements. PostgreSQL decides this by a server setting, so the tokenizer
// reports the doubt instead of choosing. SQLite has no such escape and reads a plain literal.
TEST(QESqlTokenizerTest, ALiteralWhoseEndABackslashDecidesIsAmbiguous)
{
    expectTokens({
        {PostgreSqlDialect, u"'a\\'; x", "!ambiguous@0('a\\')"},
        {PostgreSqlDialect, u"'\\'' ; x", "!ambiguous@0('\\'' ; x)"},
        {StandardDialect, u"'a\\' ; x'", "!ambiguous@0('a\\')"},
        {SqliteDialect, u"'a\\' ; x", "literal('a\\') _ ; _ word(x)"},
    });
}

// The lengths are passed because a string built from the bare pointer would stop at the NUL.
// Inside a literal the place is the NUL's own, 2, not the opening quote's; a line comment before
// it is still delivered as a token.
TEST(QESqlTokenizerTest, ANulCharacterEndsTheReadingWhereverItStands)
{
    expectTokens({
        {SqliteDialect, std::u16string(u"1 \0 ;", 5), "number(1) _ !terminator@2(<nul>)"},
        {PostgreSqlDialect, std::u16string(u"'a\0'", 4), "!terminator@2(<nul>)"},
        {SqliteDialect, std::u16string(u"-- a\0\n;", 7), "line(-- a) !terminator@4(<nul>)"},
    });
}

TEST(QESqlTokenizerTest, DialectsAreNamedBothWays)
{
    for (QESqlDialect dialect : {StandardDialect, SqliteDialect, PostgreSqlDialect}) {
        // Starts as a different dialect from the one expected, so a lookup that returned true
        // without storing its answer would fail.
        QESqlDialect named = dialect == SqliteDialect ? PostgreSqlDialect : SqliteDialect;
        EXPECT_TRUE(QESqlDialectFromName(QESqlDialectName(dialect), named));
        EXPECT_EQ(named, dialect);
    }
    // The whole name has to match: one with a version behind it or an empty one is refused, and
    // the caller's value must stay as it was.
    QESqlDialect kept = PostgreSqlDialect;
    EXPECT_TRUE(QESqlDialectFromName(u"postgresql", kept));
    EXPECT_FALSE(QESqlDialectFromName(u"PostgreSQL 16", kept));
    EXPECT_FALSE(QESqlDialectFromName(u"", kept));
    EXPECT_EQ(kept, PostgreSqlDialect);
}

} // namespace
