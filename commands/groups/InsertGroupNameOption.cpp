/*
 * Reads one per-user registry value and turns it into a yes or no: a missing key, a value that
 * cannot be read and zero give false.
 */
#include "commands/groups/InsertGroupNameOption.h"

#include "foundation/utilities/ProductSettings.h"
#include "foundation/utilities/RegistryValues.h"

bool IsInsertGroupNameOptionOn()
{
    const CString path = CString(ProductSettingsKey) + u"\\NewObject";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    const bool read = QueryRegistryDword(key, u"InsertGroupName", value);
    RegCloseKey(key);
    return read && value != 0;
}
