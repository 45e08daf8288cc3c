/*
 * Decides whether SQL text may be used by walking its tokens and stopping at the first one that
 * breaks a rule, so quotes and comments are judged as the tokenizer reads them and not by
 * searching for characters. Each public check hands its rule to checkEachReading, which applies it
 * with the given dialect or, for the standard one, with the readings in turn. A rule that fails
 * fills in the fault, which QESqlFaultText turns into a sentence together with the same text.
 */
#include "engines/queryengine/common/QESqlTextChecks.h"

#include "engines/queryengine/common/QESqlTokenizer.h"

namespace {

constexpr size_t QuotedPartLength = 40;

// A dialect added to the enumeration has to be added here as well, or text for the standard
// dialect would not be tried with its reading.
constexpr QESqlDialect everyDialect[] = {QESqlDialect::Standard, QESqlDialect::Sqlite, QESqlDialect::PostgreSql};

struct FaultSentence {
    QESqlFaultKind kind;
    const char16_t* text;
};

// The first entry also serves QESqlFaultText as the sentence for a kind that has no entry.
constexpr FaultSentence faultSentences[] = {
    {QESqlFaultKind::Unclosed, u"The SQL text leaves a literal, quoted name or comment unclosed"},
    {QESqlFaultKind::Ambiguous,
        u"The SQL text holds a literal with a backslash before a quote, whose end depends on the server's settings"},
    {QESqlFaultKind::Terminator, u"The SQL text holds a NUL character"},
    {QESqlFaultKind::Semicolon, u"The SQL expression holds a \";\" outside its literals and quoted names"},
    {QESqlFaultKind::Comment, u"The SQL expression holds a comment"},
    {QESqlFaultKind::Parenthesis, u"The SQL expression's parentheses do not pair"},
    {QESqlFaultKind::Parameter, u"The SQL expression holds a parameter marker"},
    {QESqlFaultKind::SecondStatement, u"The command holds more than one statement"},
    {QESqlFaultKind::TrailingComment, u"The command ends inside a comment"},
};

// The fault of a reading that failed, or false for its end.
bool readingFault(QESqlTokenizer::Step step, const QESqlToken& token, QESqlFault& fault)
{
    switch (step) {
    case QESqlTokenizer::Step::Unclosed:
        fault = {QESqlFaultKind::Unclosed, token.begin};
        return true;
    case QESqlTokenizer::Step::Ambiguous:
        fault = {QESqlFaultKind::Ambiguous, token.begin};
        return true;
    case QESqlTokenizer::Step::Terminator:
        fault = {QESqlFaultKind::Terminator, token.begin};
        return true;
    default:
        return false;
    }
}

bool checkExpressionReading(std::u16string_view expression, QESqlDialect dialect, QESqlFault& fault)
{
    QESqlTokenizer tokenizer(expression, dialect);
    QESqlToken token;
    size_t depth = 0;
    QESqlTokenizer::Step step;
    while ((step = tokenizer.next(token)) == QESqlTokenizer::Step::Token) {
        switch (token.kind) {
        case QESqlTokenKind::Semicolon:
            fault = {QESqlFaultKind::Semicolon, token.begin};
            return false;
        case QESqlTokenKind::LineComment:
        case QESqlTokenKind::BlockComment:
            fault = {QESqlFaultKind::Comment, token.begin};
            return false;
        case QESqlTokenKind::Parameter:
            fault = {QESqlFaultKind::Parameter, token.begin};
            return false;
        case QESqlTokenKind::Symbol:
            if (tokenizer.textOf(token) == u"(") {
                ++depth;
            } else if (tokenizer.textOf(token) == u")") {
                // Equal counts are not enough: in "a) + (b" the \")\" at 1 comes while the depth
                // is 0 and is refused there, although a \"(\" follows later.
                if (depth == 0) {
                    fault = {QESqlFaultKind::Parenthesis, token.begin};
                    return false;
                }
                --depth;
            }
            break;
        default:
            break;
        }
    }
    // The loop also stops when the tokenizer fails, so this has to be asked before the text counts
    // as read to its end.
    if (readingFault(step, token, fault))
        return false;
    if (depth != 0) {
        // The missing \")\" has no place of its own, so the fault lies just past the text and
        // QESqlFaultText quotes nothing for it.
        fault = {QESqlFaultKind::Parenthesis, expression.size()};
        return false;
    }
    return true;
}

bool checkStatementReading(std::u16string_view statement, QESqlDialect dialect, QESqlFault& fault)
{
    QESqlTokenizer tokenizer(statement, dialect);
    QESqlToken token;
    bool ended = false;
    size_t endedAt = 0;
    QESqlTokenizer::Step step;
    while ((step = tokenizer.next(token)) == QESqlTokenizer::Step::Token) {
        switch (token.kind) {
        case QESqlTokenKind::Semicolon:
            // Keeps the first \";\" of a run: \"a;; b\" is reported at 1, where the first
            // statement ends.
            if (!ended)
                endedAt = token.begin;
            ended = true;
            break;
        case QESqlTokenKind::Layout:
        case QESqlTokenKind::LineComment:
        case QESqlTokenKind::BlockComment:
            break;
        // Anything but layout and comments after a \";\" begins another statement. This holds for
        // a leading \";\" too, so \"; SELECT 1\" is refused at 0.
        default:
            if (ended) {
                fault = {QESqlFaultKind::SecondStatement, endedAt};
                return false;
            }
        }
    }
    return !readingFault(step, token, fault);
}

bool checkCommandReading(std::u16string_view command, QESqlDialect dialect, QESqlFault& fault)
{
    if (!checkStatementReading(command, dialect, fault))
        return false;
    // A second pass finds the last token that is not layout. The text has just been read without a
    // failure, so this loop stops at its end.
    QESqlTokenizer tokenizer(command, dialect);
    QESqlToken token;
    QESqlToken last;
    while (tokenizer.next(token) == QESqlTokenizer::Step::Token)
        if (token.kind != QESqlTokenKind::Layout)
            last = token;
    // \"SELECT 1 --x\" is refused, as its comment ends at 12, the size of the text. With a line
    // feed after it the comment ends before the text does, and the command passes. An empty
    // command leaves `last` a symbol and passes as well.
    if (last.kind == QESqlTokenKind::LineComment && last.end() == command.size()) {
        fault = {QESqlFaultKind::TrailingComment, last.begin};
        return false;
    }
    return true;
}

// Whether `check` passes `text` with `dialect`'s reading, or with every
// reading for the standard dialect.
template <typename Check>
bool checkEachReading(std::u16string_view text, QESqlDialect dialect, QESqlFault& fault, Check check)
{
    if (dialect != QESqlDialect::Standard)
        return check(text, dialect, fault);
    // The readings do differ: \"a # b\" passes the standard one, where \"#\" is a symbol, but
    // fails SQLite's, where it is a parameter marker. The fault is that of the first reading that
    // refuses.
    for (QESqlDialect reading : everyDialect)
        if (!check(text, reading, fault))
            return false;
    return true;
}

} // namespace

bool CheckSqlExpressionText(std::u16string_view expression, QESqlDialect dialect, QESqlFault& fault)
{
    return checkEachReading(expression, dialect, fault, checkExpressionReading);
}

bool CheckOneSqlStatement(std::u16string_view statement, QESqlDialect dialect, QESqlFault& fault)
{
    return checkEachReading(statement, dialect, fault, checkStatementReading);
}

bool CheckSqlCommandText(std::u16string_view command, QESqlDialect dialect, QESqlFault& fault)
{
    return checkEachReading(command, dialect, fault, checkCommandReading);
}

std::u16string QESqlFaultText(const QESqlFault& fault, std::u16string_view text)
{
    std::u16string sentence = faultSentences[0].text;
    for (const FaultSentence& entry : faultSentences)
        if (entry.kind == fault.kind)
            sentence = entry.text;
    // Also keeps substr from throwing, which it does for a start past the end of the text.
    if (fault.at >= text.size())
        return sentence + u".";
    std::u16string part(text.substr(fault.at, QuotedPartLength));
    for (char16_t& c : part)
        if (c == u'\0')
            c = u' ';
    // Exactly 40 characters left are quoted whole; the dots appear from 41 on.
    return sentence + u": " + part + (text.size() - fault.at > QuotedPartLength ? u"..." : u"");
}
