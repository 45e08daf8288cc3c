/*
 * Cuts a SQL statement into clauses by searching for its keywords from the last clause to the
 * first, and compares two statements clause by clause. The comparison splits both texts, and the
 * split trims the statement and asks the keyword search for places outside parentheses. No SQL is
 * parsed, so the order of the keyword table decides what is found.
 */
#include "database/query/SQLClauseSplit.h"

namespace {

// Where the keywords stand, searched from the statement's end backwards in
// this order; each clause ends where the one found after it begins.
struct ClauseKeyword {
    const char16_t* keyword;
    CString SQLClauseSet::*clause;
    // "SELECT " may stand at the very start; the others need a blank before.
    bool mayStartText;
};

// HAVING has no entry, so its text stays part of the GROUP BY clause.
constexpr ClauseKeyword ClauseKeywords[] = {
    {u" ORDER BY ", &SQLClauseSet::orderByClause, false},
    {u" GROUP BY ", &SQLClauseSet::groupByClause, false},
    {u" WHERE ", &SQLClauseSet::whereClause, false},
    {u" FROM ", &SQLClauseSet::fromClause, false},
    {u"SELECT ", &SQLClauseSet::selectList, true},
};

bool isWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// An equal clause leaves the flag and text of an earlier comparison in place. A clause missing
// from the new statement differs as an empty text and is recorded as such.
void raiseOverride(const CString& newClause, const CString& currentClause, int32_t& changed, CString& clause)
{
    if (newClause == currentClause)
        return;
    changed = 1;
    clause = newClause;
}

} // namespace

CString normalizeSQLText(const CString& text, bool keepCase)
{
    const std::u16string_view view = text.view();
    size_t first = 0;
    size_t end = view.size();
    while (first < end && isWhiteSpace(view[first]))
        ++first;
    while (end > first && isWhiteSpace(view[end - 1]))
        --end;
    CString normal(view.substr(first, end - first));
    if (!keepCase)
        normal.MakeUpper();
    return normal;
}

int32_t findTopLevelKeyword(const CString& text, const CString& keyword)
{
    if (text.IsEmpty())
        return -1;
    CString upperText = text;
    upperText.MakeUpper();
    CString upperKeyword = keyword;
    upperKeyword.MakeUpper();
    // In "SELECT (A FROM B) FROM C" the first " FROM " is at 9 with depth 1 and is passed over;
    // the next, at 17, has depth 0 and is returned.
    int depth = 0;
    int counted = 0;
    for (int position = upperText.Find(upperKeyword, 0); position >= 0;
         position = upperText.Find(upperKeyword, position + 1)) {
        // The parentheses before the found place, counted on from the last one.
        for (; counted < position; ++counted) {
            if (upperText[counted] == u'(')
                ++depth;
            else if (upperText[counted] == u')')
                --depth;
        }
        if (depth == 0)
            return position;
    }
    return -1;
}

void splitSQLClauses(const CString& statement, SQLClauseSet& clauses)
{
    const CString text = normalizeSQLText(statement, true);
    // Positions found in `search` cut `text`, so the two must match character for character.
    CString search = text;
    search.MakeUpper();
    int clauseEnd = text.GetLength();
    // For "SELECT A FROM T WHERE X=1", WHERE is found at 15 and gives "X=1", FROM at 8 gives "T"
    // up to 15, and SELECT at 0 gives "A" up to 8.
    for (const ClauseKeyword& each : ClauseKeywords) {
        const int32_t position = findTopLevelKeyword(search, each.keyword);
        if (position < 0 || (position == 0 && !each.mayStartText))
            continue;
        const int start = position + CString(each.keyword).GetLength();
        clauses.*each.clause = text.Mid(start, clauseEnd - start);
        clauseEnd = position;
        search = search.Left(position);
    }
}

void compareSQLClauses(SQLClauseComparison& comparison, SQLClauseOverrides* overrides)
{
    if (!overrides || comparison.newText.IsEmpty() || comparison.currentText.IsEmpty())
        return;
    splitSQLClauses(comparison.newText, comparison.newClauses);
    splitSQLClauses(comparison.currentText, comparison.currentClauses);
    const SQLClauseSet& next = comparison.newClauses;
    const SQLClauseSet& current = comparison.currentClauses;
    // The select list and GROUP BY are split as well, but a change in them raises nothing.
    raiseOverride(next.orderByClause, current.orderByClause, overrides->orderByChanged, overrides->orderByClause);
    raiseOverride(next.whereClause, current.whereClause, overrides->whereChanged, overrides->whereClause);
    raiseOverride(next.fromClause, current.fromClause, overrides->fromChanged, overrides->fromClause);
}
