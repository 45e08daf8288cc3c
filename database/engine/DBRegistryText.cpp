#include "database/engine/DBRegistryText.h"

#include "foundation/utilities/RegistryValues.h"
#include "platform/registry/Registry.h"

bool ReadRegistryString(const char16_t* baseKey, const char16_t* subKey, const char16_t* valueName, CString& text,
    int maximumLength)
{
    const CString path = CString(baseKey) + u"\\" + subKey;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        DWORD type = 0;
        CString value;
        const LONG result = QueryRegistryText(key, valueName, type, value);
        RegCloseKey(key);
        if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            text = value.GetLength() > maximumLength ? value.Left(maximumLength) : value;
            return true;
        }
    }
    return false;
}

bool ReadRegistryDword(const char16_t* baseKey, const char16_t* subKey, const char16_t* valueName, uint32_t& value)
{
    const CString path = CString(baseKey) + u"\\" + subKey;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        DWORD type = 0;
        DWORD data = 0;
        DWORD size = sizeof data;
        const LONG result = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
        RegCloseKey(key);
        if (result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof data) {
            value = data;
            return true;
        }
    }
    return false;
}
