/*
 * Cuts SQL text into adjoining tokens, each beginning where the last one ended. next keeps the
 * position and remembers a failure, while read picks the token's form from its first one or two
 * characters and leaves the longer forms to a reader or an end finder of their own. The end
 * finders answer the position just past the form, and those for quoted text answer npos when the
 * close is missing, which unclosed turns into a failure. Reading stops at the first NUL, so the
 * finders need to watch only the end of m_read.
 */
#include "engines/queryengine/common/QESqlTokenizer.h"

namespace {

constexpr size_t npos = std::u16string_view::npos;

bool isLayout(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Every dialect takes the characters past ASCII (the bytes of their UTF-8
// form) into names.
bool isNameStart(char16_t c)
{
    // Both halves of a surrogate pair are past 0x80, so a character written as a pair stays inside
    // one word.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}

// A dollar quote's tag is a name without "$".
bool isTagPart(char16_t c)
{
    return isNameStart(c) || isDigit(c);
}

bool isNamePart(char16_t c)
{
    return isTagPart(c) || c == u'$';
}

} // namespace

// Without a NUL, find answers npos and m_read is the whole text. When m_read is the shorter one, a
// NUL stands at exactly m_read.size(), which next and unclosed rely on.
QESqlTokenizer::QESqlTokenizer(std::u16string_view text, QESqlDialect dialect)
    : m_text(text), m_read(text.substr(0, text.find(u'\0'))), m_dialect(dialect)
{
}

QESqlTokenizer::Step QESqlTokenizer::next(QESqlToken& token)
{
    // Step::Token in m_failure means that nothing has failed yet.
    if (m_failure != Step::Token) {
        token = m_failed;
        return m_failure;
    }
    // The length has to start at 0, because readLiteral takes it as the length of a prefix before
    // the quote.
    token = QESqlToken{QESqlTokenKind::Symbol, m_at, 0};
    Step step = Step::Token;
    if (m_at < m_read.size()) {
        step = read(token);
    } else if (m_read.size() < m_text.size()) {
        token.length = 1;
        step = Step::Terminator;
    } else {
        return Step::End;
    }
    if (step != Step::Token) {
        m_failure = step;
        m_failed = token;
    }
    // Every token holds at least one character, so a caller's loop always moves on.
    m_at = token.end();
    return step;
}

QESqlTokenizer::Step QESqlTokenizer::read(QESqlToken& token)
{
    const size_t begin = token.begin;
    const char16_t c = m_read[begin];
    // NUL can stand for \"no next character\" because m_read holds none.
    const char16_t following = begin + 1 < m_read.size() ? m_read[begin + 1] : u'\0';
    const auto single = [&](QESqlTokenKind kind, size_t end) {
        token.kind = kind;
        token.length = end - begin;
        return Step::Token;
    };
    if (isLayout(c)) {
        size_t end = begin + 1;
        while (end < m_read.size() && isLayout(m_read[end]))
            ++end;
        return single(QESqlTokenKind::Layout, end);
    }
    if (c == u'-' && following == u'-')
        return single(QESqlTokenKind::LineComment, lineCommentEnd(begin + 2));
    if (c == u'/' && following == u'*')
        return readBlockComment(token);
    if (c == u'\'')
        return readLiteral(token, false);
    if (c == u'"')
        return readQuoted(token, QESqlTokenKind::QuotedName, u'"', true);
    if (c == u';')
        return single(QESqlTokenKind::Semicolon, begin + 1);
    if (isDigit(c) || (c == u'.' && isDigit(following)))
        return single(QESqlTokenKind::Number, numberEnd(begin));
    // Has to come before the test for words, which would take the \"E\" alone and leave the rest
    // to be read as a plain literal without escapes.
    if (m_dialect == QESqlDialect::PostgreSql && (c == u'e' || c == u'E') && following == u'\'') {
        token.length = 1;
        return readLiteral(token, true);
    }
    if (isNameStart(c)) {
        size_t end = begin + 1;
        while (end < m_read.size() && isNamePart(m_read[end]))
            ++end;
        return single(QESqlTokenKind::Word, end);
    }
    // \"?12\" is one marker in SQLite; elsewhere it is the marker \"?\" and then the number 12.
    if (c == u'?') {
        size_t end = begin + 1;
        while (m_dialect == QESqlDialect::Sqlite && end < m_read.size() && isDigit(m_read[end]))
            ++end;
        return single(QESqlTokenKind::Parameter, end);
    }
    if (m_dialect == QESqlDialect::Sqlite) {
        if (c == u'[')
            return readQuoted(token, QESqlTokenKind::QuotedName, u']', false);
        if (c == u'`')
            return readQuoted(token, QESqlTokenKind::QuotedName, u'`', true);
        if (c == u'$' || c == u'@' || c == u':' || c == u'#')
            return single(QESqlTokenKind::Parameter, sqliteVariableEnd(begin + 1));
    }
    // A \"$\" inside a name does not get here, as the word has already taken it: \"a$1\" is one
    // word and holds no marker.
    if (m_dialect == QESqlDialect::PostgreSql && c == u'$')
        return readDollar(token);
    return single(QESqlTokenKind::Symbol, begin + 1);
}

QESqlTokenizer::Step QESqlTokenizer::unclosed(QESqlToken& token)
{
    // A form the NUL cuts short is the NUL's failure.
    if (m_read.size() < m_text.size()) {
        token = QESqlToken{QESqlTokenKind::Symbol, m_read.size(), 1};
        return Step::Terminator;
    }
    token.length = m_text.size() - token.begin;
    return Step::Unclosed;
}

// With `doubled`, two closing quotes in a row are text: for 'it''s' the pair at 3 and 4 is skipped
// and the answer is 7. Without it the first closing character ends the name, as with \"]\".
size_t QESqlTokenizer::quotedEnd(size_t from, char16_t close, bool doubled) const
{
    for (size_t at = from; at < m_read.size(); ++at) {
        if (m_read[at] != close)
            continue;
        if (doubled && at + 1 < m_read.size() && m_read[at + 1] == close) {
            ++at;
            continue;
        }
        return at + 1;
    }
    return npos;
}

size_t QESqlTokenizer::escapedEnd(size_t from) const
{
    for (size_t at = from; at < m_read.size(); ++at) {
        if (m_read[at] == u'\\') {
            // Skips whatever follows the backslash, a quote or a second backslash alike. A
            // backslash at the very end steps past the text, and the answer is npos.
            ++at;
        } else if (m_read[at] == u'\'') {
            if (at + 1 < m_read.size() && m_read[at + 1] == u'\'') {
                ++at;
                continue;
            }
            return at + 1;
        }
    }
    return npos;
}

QESqlTokenizer::Step QESqlTokenizer::readLiteral(QESqlToken& token, bool escapes)
{
    // token.length is the length of a prefix before the opening quote.
    const size_t from = token.begin + token.length + 1;
    token.kind = QESqlTokenKind::Literal;
    const size_t end = escapes ? escapedEnd(from) : quotedEnd(from, u'\'', true);
    // Reads the literal both ways and accepts it only if the ends agree. 'a\b' ends at 5 either
    // way; 'a\' b' ends at 4 when the backslash is a character and at 7 when it escapes, so it is
    // ambiguous. SQLite has no backslash escapes and skips the comparison.
    if (!escapes && m_dialect != QESqlDialect::Sqlite && end != escapedEnd(from)) {
        token.length = (end == npos ? m_text.size() : end) - token.begin;
        return Step::Ambiguous;
    }
    if (end == npos)
        return unclosed(token);
    token.length = end - token.begin;
    return Step::Token;
}

QESqlTokenizer::Step QESqlTokenizer::readQuoted(QESqlToken& token, QESqlTokenKind kind, char16_t close, bool doubled)
{
    token.kind = kind;
    const size_t end = quotedEnd(token.begin + 1, close, doubled);
    if (end == npos)
        return unclosed(token);
    token.length = end - token.begin;
    return Step::Token;
}

QESqlTokenizer::Step QESqlTokenizer::readBlockComment(QESqlToken& token)
{
    token.kind = QESqlTokenKind::BlockComment;
    const bool nested = m_dialect == QESqlDialect::PostgreSql;
    size_t depth = 1;
    for (size_t at = token.begin + 2; at + 1 < m_read.size(); ++at) {
        if (m_read[at] == u'*' && m_read[at + 1] == u'/') {
            ++at;
            if (--depth == 0) {
                token.length = at + 1 - token.begin;
                return Step::Token;
            }
        } else if (nested && m_read[at] == u'/' && m_read[at + 1] == u'*') {
            ++at;
            ++depth;
        }
    }
    return unclosed(token);
}

QESqlTokenizer::Step QESqlTokenizer::readDollar(QESqlToken& token)
{
    size_t at = token.begin + 1;
    if (at < m_read.size() && isDigit(m_read[at])) {
        while (at < m_read.size() && isDigit(m_read[at]))
            ++at;
        token.kind = QESqlTokenKind::Parameter;
        token.length = at - token.begin;
        return Step::Token;
    }
    if (at < m_read.size() && isNameStart(m_read[at]))
        while (at < m_read.size() && isTagPart(m_read[at]))
            ++at;
    // Without a second \"$\" there is no opening tag, and the \"$\" stands alone as a symbol. The
    // tag's name may be empty, as in \"$$\".
    if (at >= m_read.size() || m_read[at] != u'$') {
        token.kind = QESqlTokenKind::Symbol;
        token.length = 1;
        return Step::Token;
    }
    const std::u16string_view tag = m_read.substr(token.begin, at + 1 - token.begin);
    token.kind = QESqlTokenKind::Literal;
    // The tag is sought with both its \"$\", so in \"$a$ x $b$ y $a$\" the \"$b$\" is text. Quotes
    // and backslashes in between mean nothing.
    const size_t close = m_read.find(tag, at + 1);
    if (close == npos)
        return unclosed(token);
    token.length = close + tag.size() - token.begin;
    return Step::Token;
}

size_t QESqlTokenizer::lineCommentEnd(size_t from) const
{
    size_t at = from;
    // The line end stays outside the comment and is read as layout next. A comment that the text
    // ends in therefore reaches exactly to the text's size, which CheckSqlCommandText depends on.
    while (at < m_read.size() && m_read[at] != u'\n' && (m_dialect == QESqlDialect::Sqlite || m_read[at] != u'\r'))
        ++at;
    return at;
}

size_t QESqlTokenizer::numberEnd(size_t from) const
{
    const auto digitsEnd = [&](size_t at) {
        while (at < m_read.size() && (isDigit(m_read[at]) || m_read[at] == u'_'))
            ++at;
        return at;
    };
    size_t at = digitsEnd(from);
    if (at < m_read.size() && m_read[at] == u'.')
        at = digitsEnd(at + 1);
    if (at < m_read.size() && (m_read[at] == u'e' || m_read[at] == u'E')) {
        size_t exponent = at + 1;
        if (exponent < m_read.size() && (m_read[exponent] == u'+' || m_read[exponent] == u'-'))
            ++exponent;
        // The \"e\" belongs to the number only when digits follow: \"1.5e-3\" is taken whole,
        // while \"1e+\" ends after the \"1\" outside SQLite.
        if (exponent < m_read.size() && isDigit(m_read[exponent]))
            at = digitsEnd(exponent);
    }
    // SQLite reads the name characters after a number into it (an error
    // token, or a hexadecimal number).
    if (m_dialect == QESqlDialect::Sqlite)
        while (at < m_read.size() && isNamePart(m_read[at]))
            ++at;
    return at;
}

size_t QESqlTokenizer::sqliteVariableEnd(size_t from) const
{
    size_t at = from;
    size_t nameLength = 0;
    while (at < m_read.size()) {
        const char16_t c = m_read[at];
        // Only name characters are counted, not \"::\", so a \"(\" opens an array key after \"$a\"
        // but ends the marker after \"$::\".
        if (isNamePart(c)) {
            ++nameLength;
            ++at;
        } else if (c == u'(' && nameLength > 0) {
            // A Tcl array element, "$name(key)": everything up to a blank or
            // the closing parenthesis belongs to the marker.
            ++at;
            // A blank ends the marker even without the \")\": \"$a(x y)\" gives the marker
            // \"$a(x\".
            while (at < m_read.size() && !isLayout(m_read[at]) && m_read[at] != u')')
                ++at;
            if (at < m_read.size() && m_read[at] == u')')
                ++at;
            break;
        } else if (c == u':' && at + 1 < m_read.size() && m_read[at + 1] == u':') {
            at += 2;
        } else {
            break;
        }
    }
    return at;
}
