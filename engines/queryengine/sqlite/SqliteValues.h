#pragma once
// Values between SQLite and the engine: the engine value type of a declared
// column type, a column of the current row as a VARIANT, and a caller's
// buffer (in the report's value representation) bound to a statement.
#include "platform/com/Variant.h"

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace sqlitequeryengine {

// The engine's value-type codes: the report's internal field value types.
namespace ValueType {
constexpr LONG Int8s = 0;
constexpr LONG Int8u = 1;
constexpr LONG Int16s = 2;
constexpr LONG Int16u = 3;
constexpr LONG Int32s = 4;
constexpr LONG Int32u = 5;
constexpr LONG Number = 6;
constexpr LONG Currency = 7;
constexpr LONG Boolean = 8;
constexpr LONG Date = 9;
constexpr LONG Time = 10;
constexpr LONG String = 11;
constexpr LONG TransientMemo = 12;
constexpr LONG PersistentMemo = 13;
constexpr LONG Blob = 14;
constexpr LONG DateTime = 15;
constexpr LONG Other = 255;
} // namespace ValueType

struct ColumnType {
    LONG valueType;
    // Bytes for numbers, dates and times; characters for text (the declared
    // size, or MaxTextLength without one); 0 for blobs.
    LONG length;
};
constexpr LONG MaxTextLength = 65534;

// The engine type of a column declared `declared`, by SQLite's own affinity
// rules after the names of dates, times, Booleans and money.
ColumnType ColumnTypeOf(const std::u16string& declared);

// Column `column` of the statement's current row as a VARIANT of the
// engine type `valueType`: VT_NULL for null; dates and times stored as ISO
// text become VT_DATE; text that is no date stays VT_BSTR.
HRESULT ReadColumn(sqlite3_stmt* statement, int column, LONG valueType, VARIANT* value);

// Binds parameter `index` of `statement` to the value in `buffer` (the
// report's representation of `valueType`, at most `length` bytes): whole
// numbers as integers, numbers and currency (held in hundredths) as reals,
// dates and times as ISO text, text up to its terminator or the end of the
// buffer, blobs whole. E_INVALIDARG when the buffer is too short for the
// type or the type has no representation.
HRESULT BindBuffer(sqlite3_stmt* statement, int index, LONG valueType, const void* buffer, LONG length);

// The automation date of an ISO date, time or date-time text
// ("YYYY-MM-DD", "HH:MM[:SS]", "YYYY-MM-DD HH:MM[:SS]", "T" allowed).
bool ParseIsoDateTime(std::u16string_view text, double& date);
// The ISO text of a report day number and seconds after midnight; a
// negative part is left out.
std::string IsoDateTimeText(int32_t dayNumber, int32_t seconds);

} // namespace sqlitequeryengine
