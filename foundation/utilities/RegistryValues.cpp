/*
 * Converts between registry bytes and the program's text and numbers. The byte order is spelled
 * out with shifts in both directions, so nothing depends on the machine's own.
 */
#include "foundation/utilities/RegistryValues.h"

#include <string>

CString RegistryDataToText(const BYTE* data, DWORD size)
{
    std::u16string value;
    value.reserve(size / 2);
    // Comparing `index + 1` skips an odd last byte and copes with size 0: 5 bytes give the units
    // at 0 and 2.
    for (DWORD index = 0; index + 1 < size; index += 2) {
        char16_t unit = static_cast<char16_t>(data[index] | (data[index + 1] << 8));
        if (unit == u'\0')
            break;
        value.push_back(unit);
    }
    return CString(std::move(value));
}

std::vector<BYTE> TextToRegistryData(const char16_t* text)
{
    std::vector<BYTE> data;
    for (const char16_t* unit = text; unit && *unit; ++unit) {
        data.push_back(static_cast<BYTE>(*unit & 0xFF));
        data.push_back(static_cast<BYTE>(*unit >> 8));
    }
    // Added for a null or empty text too, so the data is never shorter than 2 bytes.
    data.push_back(0);
    data.push_back(0);
    return data;
}

LONG QueryRegistryText(HKEY key, const char16_t* valueName, DWORD& type, CString& text)
{
    type = REG_NONE;
    DWORD size = 0;
    LONG result = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
    // Other types return success here with `text` untouched, so callers must check `type` as well.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return result;
    std::vector<BYTE> data(size);
    // The value may have changed since its size was asked for, so type and size are taken again.
    result = RegQueryValueExW(key, valueName, nullptr, &type, data.data(), &size);
    if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
        text = RegistryDataToText(data.data(), size);
    return result;
}

bool QueryRegistryDword(HKEY key, const char16_t* valueName, DWORD& value)
{
    BYTE data[4] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof(data);
    if (RegQueryValueExW(key, valueName, nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_DWORD
        || size != sizeof(data))
        return false;
    // Widened before shifting, since a top byte of 0x80 or more would not fit a signed int.
    value = static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) | (static_cast<DWORD>(data[2]) << 16)
        | (static_cast<DWORD>(data[3]) << 24);
    return true;
}
