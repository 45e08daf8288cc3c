#pragma once
// Splits SQL text into its tokens as a database of one dialect reads them:
// string literals, quoted names, comments, parameter markers, ";", words,
// numbers and single other characters. Whether text holds a second
// statement, or an expression a comment, is only known as soundly as this
// reading, so each dialect's quoting follows its server's own lexer:
//   SQLite:     '...' ('' inside), "...", `...` (the quote doubled inside)
//               and [...] names, "--" to the line feed, "/*" to the first
//               "*/", markers ?1 and $name, :name, @name, #name (with
//               SQLite's "::" and "(...)" forms); a number takes the name
//               characters that follow it.
//   PostgreSQL: '...', E'...' (backslash escapes), $tag$...$tag$, "..."
//               names, "--" to a line feed or carriage return, nested
//               "/* */", markers $1.
//   Standard:   '...', "..." names, "--" to a line end, "/*" to "*/".
// A plain literal holding a backslash before a quote ends in one place
// when backslashes are characters and in another when they escape (as an
// older PostgreSQL setting and other servers have it): with PostgreSQL and
// the standard reading such a literal is refused as ambiguous.
//
// The tokenizer allocates nothing; the text must outlive it.
#include "engines/queryengine/common/QESqlDialect.h"

#include <cstddef>
#include <string_view>

enum class QESqlTokenKind {
    // Blanks, tabs and line ends.
    Layout,
    // A keyword or a name without quotes.
    Word,
    Number,
    // A string literal of any form, its quotes included.
    Literal,
    // A name in quotes, its quotes included.
    QuotedName,
    Parameter,
    LineComment,
    BlockComment,
    Semicolon,
    // Any other character, one at a time.
    Symbol,
};

struct QESqlToken {
    QESqlTokenKind kind = QESqlTokenKind::Symbol;
    size_t begin = 0;
    size_t length = 0;

    size_t end() const { return begin + length; }
};

class QESqlTokenizer {
public:
    enum class Step {
        Token,
        // The text is used up.
        End,
        // A literal, quoted name or block comment that the text ends in: the
        // token reaches from its opening to the end.
        Unclosed,
        // A plain literal whose end depends on whether backslashes escape.
        Ambiguous,
        // A NUL character (the token is that character): SQLite and the
        // ODBC drivers end the text there, wherever it stands.
        Terminator,
    };

    QESqlTokenizer(std::u16string_view text, QESqlDialect dialect);

    // The next token, passed over: Token, or End after the last one. A
    // failure ends the reading: every later call answers it again, with the
    // same token.
    Step next(QESqlToken& token);
    std::u16string_view textOf(const QESqlToken& token) const { return m_text.substr(token.begin, token.length); }

private:
    Step read(QESqlToken& token);
    Step readLiteral(QESqlToken& token, bool escapes);
    Step readQuoted(QESqlToken& token, QESqlTokenKind kind, char16_t close, bool doubled);
    Step readBlockComment(QESqlToken& token);
    Step readDollar(QESqlToken& token);
    // Past the end of the unclosed form starting at `token`'s begin.
    Step unclosed(QESqlToken& token);
    size_t lineCommentEnd(size_t from) const;
    size_t numberEnd(size_t from) const;
    size_t sqliteVariableEnd(size_t from) const;
    // Past the closing quote of a literal or name whose text starts at
    // `from`; npos when the text ends first.
    size_t quotedEnd(size_t from, char16_t close, bool doubled) const;
    size_t escapedEnd(size_t from) const;

    std::u16string_view m_text;
    // The text up to its first NUL character: all that is read.
    std::u16string_view m_read;
    QESqlDialect m_dialect;
    size_t m_at = 0;
    Step m_failure = Step::Token;
    QESqlToken m_failed;
};
