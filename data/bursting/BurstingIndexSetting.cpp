/*
 * Opens the product's key afresh on each call, keeps no cached answer, and lets a failed read
 * count as on.
 */
#include "data/bursting/BurstingIndexSetting.h"

#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"

bool AreBurstingIndexesOn()
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return true;
    DWORD stored = 0;
    DWORD type = 0;
    DWORD size = sizeof(stored);
    const LONG result = RegQueryValueExW(handle, BurstingIndexesValueName, nullptr, &type,
        reinterpret_cast<BYTE*>(&stored), &size);
    RegCloseKey(handle);
    // A value wider than four bytes fails the query with ERROR_MORE_DATA and so also counts as on.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(stored))
        return true;
    return stored != 2;
}
