// Reads arbitrary bytes as a dialect (the first byte) and the UTF-16 text
// of SQL, and tokenizes and checks it in that dialect. Every input must
// give tokens that follow each other without gap or overlap, each of at
// least one unit, until the end of the text or a failure inside it; an
// expression that passes the check holds no ";" and no comment in the
// reading of its dialect, and one that passes for the standard dialect
// passes for every dialect.
#include "engines/queryengine/common/QESqlTextChecks.h"
#include "engines/queryengine/common/QESqlTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr QESqlDialect dialects[] = {QESqlDialect::Standard, QESqlDialect::Sqlite, QESqlDialect::PostgreSql};

// Whether the reading of `text` in `dialect` tiles the text and ends; and
// whether it holds a ";" or a comment.
bool holdsStatementEndOrComment(std::u16string_view text, QESqlDialect dialect)
{
    QESqlTokenizer tokenizer(text, dialect);
    QESqlToken token;
    size_t end = 0;
    bool found = false;
    for (;;) {
        const QESqlTokenizer::Step step = tokenizer.next(token);
        if (step == QESqlTokenizer::Step::End) {
            if (end != text.size())
                std::abort();
            return found;
        }
        if (token.begin != end || token.length == 0 || token.end() > text.size())
            std::abort();
        if (step != QESqlTokenizer::Step::Token)
            return found;
        found = found || token.kind == QESqlTokenKind::Semicolon || token.kind == QESqlTokenKind::LineComment
            || token.kind == QESqlTokenKind::BlockComment;
        end = token.end();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QESqlDialect dialect = dialects[data[0] % 3];
    std::u16string text((size - 1) / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), data + 1, text.size() * 2);
    QESqlFault fault;
    const bool fits = CheckSqlExpressionText(text, dialect, fault);
    if (!fits && fault.at > text.size())
        std::abort();
    if (fits && holdsStatementEndOrComment(text, dialect))
        std::abort();
    if (fits && dialect == QESqlDialect::Standard)
        for (QESqlDialect each : dialects)
            if (!CheckSqlExpressionText(text, each, fault))
                std::abort();
    if (!CheckOneSqlStatement(text, dialect, fault) && fault.at > text.size())
        std::abort();
    (void)QESqlFaultText(fault, text);
    return 0;
}
