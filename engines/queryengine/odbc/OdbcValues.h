#pragma once
// Values between an ODBC source and the engine: the engine type of an ODBC
// SQL type, and a value the source handed over as text (or bytes) turned
// into a VARIANT of an engine type, or lent as one.
#include "engines/queryengine/IQETypedRecordCursor.h"
#include "engines/queryengine/common/QEValues.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The engine type of a column of ODBC SQL type `sqlType` with `size`
// (characters for text) and the source's `typeName`: whole numbers up to 32
// bits as such (larger ones as numbers), exact and floating numbers as
// numbers (money as currency), dates, times and timestamps, text with the
// bytes of its size and terminator (of MaxTextLength for long or unsized
// text), binary data as blobs.
qevalues::ColumnType OdbcColumnType(int sqlType, int64_t size, const std::u16string& typeName);

// Whether a column of `sqlType` is read as bytes rather than text.
bool OdbcIsBinaryType(int sqlType);

// A column's value as the source handed it over: null, text or bytes.
struct OdbcCell {
    bool null = true;
    std::u16string text;
    std::vector<uint8_t> bytes;
    bool binary = false;
};

// A column's value where it lies, in the driver's buffer or in a cell; the
// memory stays the owner's.
struct OdbcValueView {
    bool null = true;
    bool binary = false;
    // A text as UTF-16 units, or as bytes of ASCII at `ascii`.
    std::u16string_view text;
    const unsigned char* ascii = nullptr;
    size_t asciiCount = 0;
    const uint8_t* bytes = nullptr;
    size_t byteCount = 0;
    // A whole number the driver handed over as one (SQL_C_SBIGINT), its
    // text written into the owner's `digits` (OdbcWholeDigits of them) only
    // when a type asks for the text.
    bool whole = false;
    int64_t integer = 0;
    char* digits = nullptr;
};

// Room for the text of any 64-bit whole number.
constexpr size_t OdbcWholeDigits = 24;

OdbcValueView OdbcViewOf(const OdbcCell& cell);

// `value` as a VARIANT of the engine type `valueType`: VT_NULL for null,
// numbers, currency, Booleans, dates and times parsed from their text (a
// text that does not parse stays VT_BSTR), blobs as VT_ARRAY|VT_UI1; an
// amount no currency holds is a VT_ERROR of DISP_E_OVERFLOW.
HRESULT OdbcValueToVariant(const OdbcValueView& value, LONG valueType, VARIANT* variant);
inline HRESULT OdbcCellToVariant(const OdbcCell& cell, LONG valueType, VARIANT* value)
{
    return OdbcValueToVariant(OdbcViewOf(cell), valueType, value);
}

// The same value lent (IQETypedRecordCursor::readTyped): what would be a
// VT_BSTR as the units or the ASCII of `value`'s text, anything else but bytes in
// `lent.value`, which then owns no memory; S_FALSE for bytes, which only
// OdbcValueToVariant gives. A whole number is what its text would give.
HRESULT OdbcLendValue(const OdbcValueView& value, LONG valueType, QETypedValue& lent);
