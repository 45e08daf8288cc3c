#pragma once
// Finds the database fields an SQL expression text refers to, reading the
// text as its database's dialect does (QESqlTokenizer.h): literals and
// comments are no references, and a name, quoted or not, or names joined
// by "." ("table.field", a quoted part's layout runs kept as one
// character) is matched, without regard to case, against the report's
// tables: "table.field" against an alias and one of its fields, a bare
// name against the fields of every table, the first holding it.
//
// The text goes into the database's statements as it is, so it is checked
// first: no ";", no comment and only paired parentheses outside its
// literals and quoted names (CheckSqlExpressionText).
#include "engines/queryengine/common/QESqlDialect.h"
#include "fields/formulas/SQLExpressionDatabase.h"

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
    // Whether `text`, written in `dialect`, stands as one scalar expression
    // (CheckSqlExpressionText): 0, or 31492 reported with the offending
    // part of the text.
    [[nodiscard]] static uint32_t check(const CString& text, QESqlDialect dialect);
    // The references of `text`, written in `dialect`, in text order (a
    // field named twice is listed twice). 31492, reported with the
    // offending part of the text, for text that fails the check, and for a
    // "table.field" name whose table is none of `tables`.
    [[nodiscard]] static uint32_t scan(const CString& text, QESqlDialect dialect,
        const std::vector<SQLExpressionTable>& tables, std::vector<SQLExpressionReference>& references);
};
