#pragma once
// Values between SQLite and the engine: the engine value type of a declared
// column type, a column of the current row as a VARIANT, and a caller's
// buffer (in the report's value representation) bound to a statement.
#include "engines/queryengine/IQETypedRecordCursor.h"
#include "engines/queryengine/common/QEValues.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace sqlitequeryengine {

using namespace qevalues;

// The engine type of a column declared `declared`, by SQLite's own affinity
// rules after the names of dates, times, Booleans and money.
ColumnType ColumnTypeOf(const std::u16string& declared);

// Column `column` of the statement's current row as a VARIANT of the
// engine type `valueType`: VT_NULL for null; dates and times stored as ISO
// text become VT_DATE; text that is no date stays VT_BSTR; an amount out of
// the currency's range is a VT_ERROR of DISP_E_OVERFLOW. Whole numbers are
// exact to 2^53.
HRESULT ReadColumn(sqlite3_stmt* statement, int column, LONG valueType, VARIANT* value);

// The same value lent in `lent` (IQETypedRecordCursor::readTyped): a text
// as SQLite holds it (its stored bytes when all are ASCII, else the UTF-16
// SQLite makes of it), valid until the statement steps or the column is
// read again; any other value as ReadColumn gives it. S_FALSE for a BLOB,
// which only ReadColumn copies out.
HRESULT LendColumn(sqlite3_stmt* statement, int column, LONG valueType, QETypedValue& lent);
// Columns `first` to `first + count - 1` lent as LendColumn lends them, in
// values[0] onwards, column i of the engine type types[i]; each value's
// `lent` false where LendColumn answers S_FALSE. The first failure stops
// it.
HRESULT LendRow(sqlite3_stmt* statement, int first, int count, const int32_t* types, QETypedValue* values);

// Binds parameter `index` of `statement` to the value in `buffer`, decoded
// by DecodeBoundBuffer (dates and times bound as their ISO text); its
// failure when the buffer does not hold a value of the type.
HRESULT BindBuffer(sqlite3_stmt* statement, int index, LONG valueType, const void* buffer, LONG length);

} // namespace sqlitequeryengine
