#include "platform/registry/Registry.h"

#include "platform/registry/RegistryStore.h"

#include <cstring>

namespace {

std::u16string_view nameOf(LPCWSTR name)
{
    return name ? std::u16string_view(name) : std::u16string_view();
}

// Copies a name and its terminator into a buffer of `*length` characters and
// sets `*length` to the name's length; ERROR_MORE_DATA when it does not fit.
LONG copyName(const std::u16string& name, LPWSTR buffer, DWORD* length)
{
    if (name.size() >= *length)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Returns a value's data as the query functions do: the size always, the
// bytes when a buffer is given and large enough.
LONG copyData(const std::vector<BYTE>& data, BYTE* buffer, DWORD* size)
{
    DWORD needed = static_cast<DWORD>(data.size());
    if (buffer && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (buffer && needed)
        std::memcpy(buffer, data.data(), needed);
    if (size)
        *size = needed;
    return ERROR_SUCCESS;
}

// Keys have no class: an empty one is returned when a buffer is given.
LONG copyEmptyClass(LPWSTR keyClass, DWORD* classLength)
{
    if (!keyClass) {
        if (classLength)
            *classLength = 0;
        return ERROR_SUCCESS;
    }
    return copyName(std::u16string(), keyClass, classLength);
}

} // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    DWORD disposition = 0;
    return RegistryStore::instance().openKey(key, nameOf(subKey), access, false, *result, disposition);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, const SECURITY_ATTRIBUTES*,
    HKEY* result, DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    DWORD how = 0;
    LONG status = RegistryStore::instance().openKey(key, subKey, access, true, *result, how);
    if (status == ERROR_SUCCESS && disposition)
        *disposition = how;
    return status;
}

LONG RegCloseKey(HKEY key)
{
    return RegistryStore::instance().closeKey(key);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size)
{
    if (reserved || (data && !size))
        return ERROR_INVALID_PARAMETER;
    RegistryValue value;
    if (LONG status = RegistryStore::instance().queryValue(key, nameOf(valueName), value))
        return status;
    if (type)
        *type = value.type;
    return copyData(value.data, data, size);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> bytes(data, data + (data ? size : 0));
    return RegistryStore::instance().setValue(key, nameOf(valueName), type, std::move(bytes));
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    return RegistryStore::instance().deleteValue(key, nameOf(valueName));
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    return RegistryStore::instance().deleteKey(key, subKey);
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR keyClass,
    DWORD* classLength, FILETIME*)
{
    if (!name || !nameLength || reserved || (keyClass && !classLength))
        return ERROR_INVALID_PARAMETER;
    std::u16string found;
    if (LONG status = RegistryStore::instance().enumKey(key, index, found))
        return status;
    if (found.size() >= *nameLength || (keyClass && *classLength == 0))
        return ERROR_MORE_DATA;
    if (LONG status = copyName(found, name, nameLength))
        return status;
    return copyEmptyClass(keyClass, classLength);
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, DWORD* nameLength, DWORD* reserved, DWORD* type,
    BYTE* data, DWORD* size)
{
    if (!valueName || !nameLength || reserved || (data && !size))
        return ERROR_INVALID_PARAMETER;
    RegistryValue value;
    if (LONG status = RegistryStore::instance().enumValue(key, index, value))
        return status;
    if (type)
        *type = value.type;
    if (value.name.size() >= *nameLength) {
        if (size)
            *size = static_cast<DWORD>(value.data.size());
        return ERROR_MORE_DATA;
    }
    if (LONG status = copyData(value.data, data, size))
        return status;
    return copyName(value.name, valueName, nameLength);
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, DWORD* classLength, DWORD* reserved, DWORD* subKeys,
    DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
    DWORD* securityDescriptorSize, FILETIME*)
{
    if (reserved || (keyClass && !classLength))
        return ERROR_INVALID_PARAMETER;
    RegistryKeyInfo info;
    if (LONG status = RegistryStore::instance().queryInfo(key, info))
        return status;
    if (LONG status = copyEmptyClass(keyClass, classLength))
        return status;
    auto put = [](DWORD* out, DWORD value) {
        if (out)
            *out = value;
    };
    put(subKeys, info.subkeys);
    put(maxSubKeyLength, info.maxSubkeyNameLength);
    put(maxClassLength, 0);
    put(values, info.values);
    put(maxValueNameLength, info.maxValueNameLength);
    put(maxValueLength, info.maxValueSize);
    put(securityDescriptorSize, 0);
    return ERROR_SUCCESS;
}

RegistryTransaction::RegistryTransaction()
{
    RegistryStore::instance().beginTransaction();
}

RegistryTransaction::~RegistryTransaction()
{
    if (m_open)
        RegistryStore::instance().abortTransaction();
}

LONG RegistryTransaction::commit()
{
    if (!m_open)
        return ERROR_SUCCESS;
    m_open = false;
    return RegistryStore::instance().commitTransaction();
}

std::string RegistryHiveProblem(HKEY root)
{
    return RegistryStore::instance().hiveProblem(
        root == HKEY_CURRENT_USER ? RegistryHiveKind::CurrentUser : RegistryHiveKind::LocalMachine);
}
