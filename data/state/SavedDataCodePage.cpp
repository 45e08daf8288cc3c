#include "data/state/SavedDataCodePage.h"

#include "foundation/utilities/ProductSettings.h"
#include "platform/nls/CodePages.h"
#include "platform/registry/Registry.h"

namespace {

constexpr const char16_t* kValueName = u"SavedDataCodePage";

} // namespace

uint32_t GetSavedDataCodePage()
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return DefaultSavedDataCodePage;
    DWORD stored = 0;
    DWORD type = 0;
    DWORD size = sizeof(stored);
    const LONG result = RegQueryValueExW(handle, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size);
    RegCloseKey(handle);
    // UTF-8 is no code page such data was written in; the symbolic ones
    // (the ANSI page and its like) would follow this machine, not the one
    // that wrote the data.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(stored) || stored == CP_UTF8
        || stored <= CP_THREAD_ACP || !IsValidCodePage(stored))
        return DefaultSavedDataCodePage;
    return stored;
}
