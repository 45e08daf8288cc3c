#pragma once
// The lexical checks that SQL text passes before the engine puts it into a
// statement or prepares it, over the reading of QESqlTokenizer.h. An SQL
// expression of a report stands inside a statement the engine builds, so a
// ";" or a comment in it could add a statement or hide the rest of the
// built one, and a parenthesis it leaves open or closes could take it out
// of the parentheses the engine puts around it. A statement a driver
// prepares holds one statement. For the standard dialect the text must
// pass with every dialect's reading, as the source's own is not known.
#include "engines/queryengine/common/QESqlDialect.h"

#include <cstddef>
#include <string>
#include <string_view>

enum class QESqlFaultKind {
    // A literal, quoted name or block comment the text ends in.
    Unclosed,
    // A plain literal whose end depends on whether backslashes escape.
    Ambiguous,
    // A NUL character.
    Terminator,
    Semicolon,
    Comment,
    Parenthesis,
    // A parameter marker: the engine binds its statements' values by place,
    // so one in an expression would take another's value.
    Parameter,
    SecondStatement,
    // A line comment that the text ends in.
    TrailingComment,
};

struct QESqlFault {
    QESqlFaultKind kind = QESqlFaultKind::Unclosed;
    // Where the offending part of the text begins.
    size_t at = 0;
};

// Whether `expression` can stand as one value inside a statement: outside
// its literals and quoted names no ";", no comment, no parameter marker and
// only parentheses that pair, and nothing left unclosed. `fault` says why not.
[[nodiscard]] bool CheckSqlExpressionText(std::u16string_view expression, QESqlDialect dialect, QESqlFault& fault);
// Whether `statement` is one statement: a ";" outside literals, quoted
// names and comments is followed by nothing but layout, comments and more
// ";", and nothing is left unclosed. `fault` says why not.
[[nodiscard]] bool CheckOneSqlStatement(std::u16string_view statement, QESqlDialect dialect, QESqlFault& fault);
// Whether `command` can stand in the parentheses of a statement the engine
// builds around it: one statement (CheckOneSqlStatement) that does not end
// in a line comment, which would take in the built statement's text after
// it.
[[nodiscard]] bool CheckSqlCommandText(std::u16string_view command, QESqlDialect dialect, QESqlFault& fault);
// A sentence saying what `fault` of `text` is, quoting the offending part
// (at most 40 characters of it).
std::u16string QESqlFaultText(const QESqlFault& fault, std::u16string_view text);
