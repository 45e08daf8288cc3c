#pragma once
// A plain keyword split of a SQL statement into its clauses, without a SQL
// parser, and the comparison of a new statement with the one in use that
// records which of the FROM, WHERE and ORDER BY clauses an automation
// client changed.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The clauses of one statement, each in the statement's own letter case
// and empty when missing: what follows the keyword up to the next clause's
// keyword, without the keyword and not trimmed further.
struct SQLClauseSet {
    CString selectList;
    CString fromClause;
    CString whereClause;
    CString orderByClause;
    CString groupByClause;
};

// What the caller keeps of the changed clauses. Flags are only raised.
struct SQLClauseOverrides {
    int32_t fromChanged = 0;
    CString fromClause;
    int32_t whereChanged = 0;
    CString whereClause;
    int32_t orderByChanged = 0;
    CString orderByClause;
};

struct SQLClauseComparison {
    SQLClauseComparison(const CString& newStatement, const CString& currentStatement)
        : newText(newStatement), currentText(currentStatement)
    {
    }

    CString newText;
    CString currentText;
    SQLClauseSet currentClauses;
    SQLClauseSet newClauses;
};

// The text trimmed of white space at both ends, upper-cased unless
// `keepCase`.
CString normalizeSQLText(const CString& text, bool keepCase);
// The first position of `keyword` (compared ignoring case) outside
// parentheses; negative when there is none or the text is empty.
// Parentheses inside quoted literals count like any others.
int32_t findTopLevelKeyword(const CString& text, const CString& keyword);
// Fills `clauses` from the statement. A keyword is looked for only before
// the clauses found after it, so a WHERE inside the ORDER BY clause is
// never the statement's; a clause whose keyword is not found keeps its
// text.
void splitSQLClauses(const CString& statement, SQLClauseSet& clauses);
// Splits both statements and, for ORDER BY, WHERE and FROM, raises the
// override of a clause that differs (case significant) with the new text.
// Nothing without overrides or when either statement is empty.
void compareSQLClauses(SQLClauseComparison& comparison, SQLClauseOverrides* overrides);
