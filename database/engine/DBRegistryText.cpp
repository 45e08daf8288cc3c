#include "database/engine/DBRegistryText.h"

#include "foundation/utilities/RegistryValues.h"
#include "platform/registry/Registry.h"

namespace {

// The key path of a base key and a sub-key, one separator between them.
CString joinKeyPath(const CString& baseKey, const CString& subKey)
{
    if (subKey.IsEmpty())
        return baseKey;
    if (subKey[0] == u'\\' || baseKey[baseKey.GetLength() - 1] == u'\\')
        return baseKey + subKey;
    return baseKey + u"\\" + subKey;
}

// Opens baseKey\subKey under the user's hive, then the machine's, and
// gives each opened key to `read` until it answers true. False at once
// for a missing argument or an empty base key.
template <typename Read>
bool readUserThenMachine(const char16_t* baseKey, const char16_t* subKey, const char16_t* valueName, Read read)
{
    if (!baseKey || !*baseKey || !subKey || !valueName)
        return false;
    const CString path = joinKeyPath(baseKey, subKey);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        const bool found = read(key);
        RegCloseKey(key);
        if (found)
            return true;
    }
    return false;
}

} // namespace

bool ReadRegistryString(const char16_t* baseKey, const char16_t* subKey, const char16_t* valueName, CString& text,
    int maximumLength)
{
    if (maximumLength <= 0)
        return false;
    return readUserThenMachine(baseKey, subKey, valueName, [&](HKEY key) {
        DWORD type = 0;
        CString value;
        if (QueryRegistryText(key, valueName, type, value) != ERROR_SUCCESS
            || (type != REG_SZ && type != REG_EXPAND_SZ))
            return false;
        text = value.GetLength() > maximumLength ? value.Left(maximumLength) : value;
        return true;
    });
}

bool ReadRegistryDword(const char16_t* baseKey, const char16_t* subKey, const char16_t* valueName, uint32_t& value)
{
    return readUserThenMachine(baseKey, subKey, valueName, [&](HKEY key) {
        DWORD type = 0;
        DWORD data = 0;
        DWORD size = sizeof data;
        if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS
            || type != REG_DWORD || size != sizeof data)
            return false;
        value = data;
        return true;
    });
}
