/*
 * Turns the text of an SQL expression into the list of report fields it names. The text runs
 * through fixed stages: literals are blanked, layout runs shortened, the rest cut into tokens, and
 * each token looked up in the tables. Literals have to go first, since a word inside one would
 * otherwise be matched as a field. The helpers keep no state between calls; text, tokens and
 * references are handed from stage to stage, and a non-zero status ends the scan.
 */
#include "fields/definitions/SQLExpressionScanner.h"

#include "foundation/errors/ErrorReporting.h"
#include "report/document/ReportStatus.h"

#include <string>
#include <string_view>

namespace {

bool isLayout(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Outside quoted identifiers these end a token like a blank.
bool isSeparator(char16_t c)
{
    // The dot is not in this set, so Orders.Amount stays one token and matchToken does the
    // splitting: {Orders.Amount}*2 gives Orders.Amount and 2.
    return isLayout(c) || std::u16string_view(u"{}%()*+,-/<=>").find(c) != std::u16string_view::npos;
}

// The closing character of an identifier quote, or 0.
char16_t closingQuote(char16_t c)
{
    switch (c) {
    case u'"':
        return u'"';
    case u'[':
        return u']';
    case u'`':
        return u'`';
    default:
        return 0;
    }
}

bool isQuoteCharacter(char16_t c)
{
    return c == u'"' || c == u'[' || c == u']' || c == u'`';
}

uint32_t scanFailure(const std::u16string& detail)
{
    return ReportError(ReportStatus::SQLExpressionError, 0, CString(detail));
}

// Every character of a string literal, its quotes included, becomes a blank;
// a doubled quote inside a literal belongs to it.
uint32_t blankLiterals(std::u16string& text)
{
    size_t position = 0;
    while ((position = text.find(u'\'', position)) != std::u16string::npos) {
        size_t close = position + 1;
        for (;; ++close) {
            if (close >= text.size())
                return scanFailure(text.substr(position));
            if (text[close] != u'\'')
                continue;
            // For 'it''s' the pair in the middle is stepped over and close ends at index 6, so
            // seven characters are replaced by seven blanks.
            if (close + 1 < text.size() && text[close + 1] == u'\'') {
                ++close;
                continue;
            }
            break;
        }
        // Blanks rather than a removal keep the neighbours apart: a'x'b still gives the two tokens
        // a and b.
        text.replace(position, close + 1 - position, close + 1 - position, u' ');
        position = close + 1;
    }
    return 0;
}

// Keeps the first character of every run of layout characters.
std::u16string squeezeLayout(const std::u16string& text)
{
    std::u16string squeezed;
    squeezed.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && isLayout(text[i]) && isLayout(text[i - 1]))
            continue;
        squeezed.push_back(text[i]);
    }
    return squeezed;
}

// Trims the token and drops its quoting characters; empty tokens are left
// out.
void addToken(CString token, std::vector<CString>& tokens)
{
    // Trimming comes before the quotes are dropped, so blanks just inside a quoted identifier
    // survive.
    token.TrimLeft();
    token.TrimRight();
    CString bare;
    for (char16_t c : token.view()) {
        if (!isQuoteCharacter(c))
            bare += c;
    }
    if (!bare.IsEmpty())
        tokens.push_back(bare);
}

uint32_t splitTokens(const std::u16string& text, std::vector<CString>& tokens)
{
    std::u16string token;
    char16_t closing = 0;
    size_t opened = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Inside a quoted identifier separators lose their meaning, so "Order Details"."Unit
        // Price" stays one token with both blanks and the dot.
        if (closing) {
            token.push_back(c);
            if (c == closing)
                closing = 0;
            continue;
        }
        if (isSeparator(c)) {
            addToken(CString(token), tokens);
            token.clear();
            continue;
        }
        closing = closingQuote(c);
        opened = i;
        token.push_back(c);
    }
    if (closing)
        return scanFailure(text.substr(opened));
    addToken(CString(token), tokens);
    return 0;
}

const SQLExpressionColumn* findColumn(const SQLExpressionTable& table, const CString& name)
{
    for (const SQLExpressionColumn& column : table.fields) {
        if (column.name.CompareNoCase(name) == 0)
            return &column;
    }
    return nullptr;
}

bool isNumberPart(const CString& text)
{
    // An empty text passes, which lets .5 with its empty table part count as a number.
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

// Adds the reference a token names, if any; 31492 for a "table.field" token
// whose table is unknown.
uint32_t matchToken(const CString& token, const std::vector<SQLExpressionTable>& tables,
    std::vector<SQLExpressionReference>& references)
{
    const int32_t dot = token.Find(u'.');
    if (dot < 0) {
        for (const SQLExpressionTable& table : tables) {
            if (const SQLExpressionColumn* column = findColumn(table, token)) {
                references.push_back({table.alias, column->name, column->valueType});
                return 0;
            }
        }
        // A bare word that no table knows, such as SUM or 2, is no error.
        return 0;
    }
    const CString tablePart = token.Left(dot);
    // Only the first dot divides the token: a.b.c asks table a for field b.c.
    const CString fieldPart = token.Mid(dot + 1);
    // A decimal number (1.5, .5) is no table and field; no alias is made
    // of digits alone.
    if (isNumberPart(tablePart))
        return 0;
    bool tableFound = false;
    for (const SQLExpressionTable& table : tables) {
        if (table.alias.CompareNoCase(tablePart) != 0)
            continue;
        tableFound = true;
        // A table with this alias that lacks the field does not end the search, so a later one
        // with the same alias can still supply it.
        if (const SQLExpressionColumn* column = findColumn(table, fieldPart)) {
            references.push_back({table.alias, column->name, column->valueType});
            return 0;
        }
    }
    // A known table without the field adds no reference and still answers 0.
    return tableFound ? 0 : scanFailure(token.str());
}

} // namespace

uint32_t SQLExpressionScanner::scan(const CString& text, const std::vector<SQLExpressionTable>& tables,
    std::vector<SQLExpressionReference>& references)
{
    references.clear();
    std::u16string work = text.str();
    if (uint32_t status = blankLiterals(work))
        return status;
    std::vector<CString> tokens;
    if (uint32_t status = splitTokens(squeezeLayout(work), tokens))
        return status;
    for (const CString& token : tokens) {
        if (uint32_t status = matchToken(token, tables, references)) {
            // References found before the failing token are dropped, so a failure never hands out
            // a partial list.
            references.clear();
            return status;
        }
    }
    return 0;
}
