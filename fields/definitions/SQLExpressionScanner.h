#pragma once
// Finds the database fields an SQL expression text refers to. String
// literals, layout and the characters of operators and field braces are
// taken out, identifiers quoted with '"', '[...]' or '`' stay whole, and
// each remaining token is matched, without regard to case, against the
// report's tables: "table.field" against an alias and one of its fields,
// a bare name against the fields of every table, the first holding it.
#include "fields/definitions/SQLExpressionDatabase.h"

#include <vector>

// A field the text refers to, named as the database names it.
struct SQLExpressionReference {
    CString tableAlias;
    CString fieldName;
    int32_t valueType;

    // "alias.field".
    CString getQualifiedName() const { return tableAlias + u"." + fieldName; }
};

class SQLExpressionScanner {
public:
    // The references of `text` in text order (a field named twice is listed
    // twice). 31492, reported with the offending part of the text, for an
    // unclosed literal or quoted identifier and for a "table.field" token
    // whose table is none of `tables`.
    [[nodiscard]] static uint32_t scan(const CString& text, const std::vector<SQLExpressionTable>& tables,
        std::vector<SQLExpressionReference>& references);
};
