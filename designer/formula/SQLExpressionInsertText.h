#pragma once
// The texts the SQL expression editor inserts: a field as the database
// names it, each part in the connection's identifier quote, and a browsed
// value as SQL text.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;

// `part` in `quote` with each quote inside it doubled, as the connection's
// drivers quote identifiers; unchanged for an empty quote.
CString QuoteSQLIdentifierPart(const CString& part, const CString& quote);
// A database field's table alias and column, each quoted and joined by a
// dot, split where the report's model splits them (a table or column may
// itself hold dots); any other field's formula name quoted whole.
CString GetSQLFieldInsertText(const RDFieldDefinitionInterface& field, const CString& quote);
// `text` between single quotes, each single quote doubled.
CString GetSQLStringLiteral(const CString& text);
// A value of `valueType` as constant text: a string as its SQL literal;
// numbers plain (currency too: SQL has no currency literal), dates and
// times as the formula constants write them; a null value gives nothing.
CString GetSQLValueText(int32_t valueType, const void* value);
