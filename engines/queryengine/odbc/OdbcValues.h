#pragma once
// Values between an ODBC source and the engine: the engine type of an ODBC
// SQL type, and a value the source handed over as text (or bytes) turned
// into a VARIANT of an engine type.
#include "engines/queryengine/common/QEValues.h"

#include <cstdint>
#include <string>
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

// `cell` as a VARIANT of the engine type `valueType`: VT_NULL for null,
// numbers, currency, Booleans, dates and times parsed from their text (a
// text that does not parse stays VT_BSTR), blobs as VT_ARRAY|VT_UI1; an
// amount no currency holds is a VT_ERROR of DISP_E_OVERFLOW.
HRESULT OdbcCellToVariant(const OdbcCell& cell, LONG valueType, VARIANT* value);
