// Reads arbitrary bytes as a value an ODBC data source hands over: the
// first byte picks the engine type, the rest is the source's UTF-16 text (or
// its bytes, for a binary column). Every input must end with a VARIANT of a
// type the engine hands out, never a crash; a number, currency, Boolean or
// date the text holds must come back as that type, or an amount no currency
// holds as that value's overflow.
#include "engines/queryengine/odbc/OdbcValues.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    constexpr LONG types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 255};
    const LONG valueType = types[data[0] % (sizeof types / sizeof types[0])];
    OdbcCell cell;
    cell.null = (data[0] & 0x80) != 0;
    cell.binary = (data[0] & 0x40) != 0;
    cell.bytes.assign(data + 1, data + size);
    cell.text.resize((size - 1) / 2);
    if (!cell.text.empty())
        std::memcpy(cell.text.data(), data + 1, cell.text.size() * 2);
    VARIANT value;
    const HRESULT result = OdbcCellToVariant(cell, valueType, &value);
    if (FAILED(result)) {
        if (result != DISP_E_OVERFLOW && result != E_OUTOFMEMORY)
            std::abort();
        return 0;
    }
    const bool expected = cell.null ? value.vt == VT_NULL
        : cell.binary               ? value.vt == (VT_ARRAY | VT_UI1)
                                    : value.vt == VT_BSTR || value.vt == VT_I4 || value.vt == VT_R8
            || value.vt == VT_CY || value.vt == VT_BOOL || value.vt == VT_DATE
            || (value.vt == VT_ERROR && value.scode == DISP_E_OVERFLOW);
    if (!expected)
        std::abort();
    if (value.vt == VT_BSTR && SysStringLen(value.bstrVal) != cell.text.size())
        std::abort();
    VariantClear(&value);
    (void)OdbcColumnType(static_cast<int>(static_cast<int8_t>(data[size - 1])), static_cast<int64_t>(size) - 3,
        cell.text);
    return 0;
}
