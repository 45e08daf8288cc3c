/*
 * Turns an SQL expression text into the list of database fields it names. scan first runs check,
 * then reads tokens and gathers adjoining name parts until something else ends the name; endName
 * hands the parts to matchName, which looks them up in the tables. The first failing status stops
 * the reading, and the caller then gets an empty reference list.
 */
#include "fields/formulas/SQLExpressionScanner.h"

#include "engines/queryengine/common/QESqlTextChecks.h"
#include "engines/queryengine/common/QESqlTokenizer.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/document/ReportStatus.h"

#include <string>
#include <string_view>

namespace {

bool isNameLayout(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

uint32_t scanFailure(const CString& detail)
{
    return ReportError(ReportStatus::SQLExpressionError, 0, detail);
}

// A word as it is; a quoted name without its quotes, a doubled closing
// quote taken once and each run of layout as its first character.
CString namePart(std::u16string_view token, QESqlTokenKind kind)
{
    if (kind == QESqlTokenKind::Word)
        return CString(token);
    // Taken from the end because the closing character can differ from the opening one, as in
    // [name].
    const char16_t close = token.back();
    std::u16string part;
    // Runs strictly between the quotes. For "a""b" it pushes a, meets the closing character at 2,
    // skips its twin at 3, pushes one quote and then b, giving a"b.
    for (size_t at = 1; at + 1 < token.size(); ++at) {
        const char16_t c = token[at];
        if (c == close)
            ++at;
        else if (isNameLayout(c) && !part.empty() && isNameLayout(part.back()))
            continue;
        part.push_back(c);
    }
    return CString(std::move(part));
}

const SQLExpressionColumn* findColumn(const SQLExpressionTable& table, const CString& name)
{
    for (const SQLExpressionColumn& column : table.fields) {
        if (column.name.CompareNoCase(name) == 0)
            return &column;
    }
    return nullptr;
}

// Adds the reference the name of `parts` makes, if any: the first part is
// the table of a qualified name, the rest its field. 31492 for a qualified
// name whose table is unknown.
uint32_t matchName(const std::vector<CString>& parts, const std::vector<SQLExpressionTable>& tables,
    std::vector<SQLExpressionReference>& references)
{
    // A bare name goes to the first table in list order that has the field. One found nowhere is
    // no error, since it may be a keyword or function such as SUM.
    if (parts.size() == 1) {
        for (const SQLExpressionTable& table : tables) {
            if (const SQLExpressionColumn* column = findColumn(table, parts.front())) {
                references.push_back({table.alias, column->name, column->valueType});
                return 0;
            }
        }
        return 0;
    }
    // Only the first part names the table: a.b.c is looked up as field "b.c" of alias "a".
    const CString& tablePart = parts.front();
    CString fieldPart = parts[1];
    for (size_t index = 2; index < parts.size(); ++index)
        fieldPart += CString(u".") + parts[index];
    // The search goes on past a matching alias without the field, as a later table may share the
    // alias. A known alias without the field yields neither a reference nor an error; only an
    // unknown alias fails.
    bool tableFound = false;
    for (const SQLExpressionTable& table : tables) {
        if (table.alias.CompareNoCase(tablePart) != 0)
            continue;
        tableFound = true;
        if (const SQLExpressionColumn* column = findColumn(table, fieldPart)) {
            references.push_back({table.alias, column->name, column->valueType});
            return 0;
        }
    }
    return tableFound ? 0 : scanFailure(tablePart + u"." + fieldPart);
}

} // namespace

uint32_t SQLExpressionScanner::check(const CString& text, QESqlDialect dialect)
{
    if (QESqlFault fault; !CheckSqlExpressionText(text.view(), dialect, fault))
        return scanFailure(CString(QESqlFaultText(fault, text.view())));
    return 0;
}

uint32_t SQLExpressionScanner::scan(const CString& text, QESqlDialect dialect,
    const std::vector<SQLExpressionTable>& tables, std::vector<SQLExpressionReference>& references)
{
    references.clear();
    if (const uint32_t status = check(text, dialect))
        return status;
    QESqlTokenizer tokenizer(text.view(), dialect);
    // The parts of the name being read, and whether a "." right after the
    // last one asks for another.
    std::vector<CString> parts;
    bool partWanted = false;
    size_t nameEnd = 0;
    // Closes the name read so far and resets the state for the next one. Without parts it does
    // nothing, so it can be called at every token that is not part of a name.
    const auto endName = [&]() -> uint32_t {
        if (parts.empty())
            return 0;
        // A name that ends in "." gets an empty last part, so "orders." is still treated as
        // qualified and its table is checked.
        if (partWanted)
            parts.emplace_back();
        const uint32_t status = matchName(parts, tables, references);
        parts.clear();
        partWanted = false;
        return status;
    };
    QESqlToken token;
    uint32_t status = 0;
    while (!status && tokenizer.next(token) == QESqlTokenizer::Step::Token) {
        // True only when the token starts exactly where the name stopped. In "orders.id" the "."
        // begins at 6, where "orders" ends, and joins; in "orders .id" it begins at 7 and ends the
        // name.
        const bool adjoins = !parts.empty() && token.begin == nameEnd;
        if (token.kind == QESqlTokenKind::Word || token.kind == QESqlTokenKind::QuotedName) {
            // A name token extends the current name only right after its "."; otherwise the
            // earlier name is matched before this one starts.
            if (!adjoins || !partWanted)
                status = endName();
            parts.push_back(namePart(tokenizer.textOf(token), token.kind));
            partWanted = false;
            nameEnd = token.end();
        } else if (adjoins && !partWanted && tokenizer.textOf(token) == u".") {
            partWanted = true;
            nameEnd = token.end();
        } else {
            status = endName();
        }
    }
    // A name at the very end of the text has no token after it to close it.
    if (!status)
        status = endName();
    // References matched before the failure are dropped, so a failed scan leaves no partial list.
    if (status)
        references.clear();
    return status;
}
