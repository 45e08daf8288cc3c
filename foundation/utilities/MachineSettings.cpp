/*
 * Reads texts and numbers below HKEY_LOCAL_MACHINE, in a section whose path comes from the
 * application object's registry key and profile name. GetMachineText and GetMachineNumber open the
 * section, query one value, close the key and fall back on the caller's default. The RegQuery
 * functions work on a key the caller has opened and still has to close, and report failure as
 * false.
 */
#include "foundation/utilities/MachineSettings.h"

#include "foundation/utilities/RegistryValues.h"
#include "platform/mfc/app/CWinApp.h"

namespace {

// Counted in bytes, so at most 127 whole UTF-16 units fit, a stored terminator included.
constexpr DWORD ShortTextLimit = 255;

// The section's key, opened for reading; null when anything is missing.
HKEY openMachineSection(const char16_t* section)
{
    CString path;
    if (!GetMachineKeyPath(section, path))
        return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

bool GetMachineKeyPath(const char16_t* section, CString& path)
{
    const CWinApp* app = AfxGetApp();
    if (!app || app->m_pszRegistryKey.IsEmpty() || app->m_pszProfileName.IsEmpty())
        return false;
    // With registry key A, profile name B and section C this gives SOFTWARE\A\B\C.
    path = u"SOFTWARE\\" + app->m_pszRegistryKey + u"\\" + app->m_pszProfileName + u"\\" + CString(section);
    return true;
}

void GetMachineText(CString& text, const char16_t* section, const char16_t* valueName, const char16_t* defaultText)
{
    CString value(defaultText);
    if (HKEY key = openMachineSection(section)) {
        // Only a string value replaces the default.
        DWORD type = REG_NONE;
        QueryRegistryText(key, valueName, type, value);
        RegCloseKey(key);
    }
    // Assigned last, so defaultText may point into the text being replaced.
    text = value;
}

uint32_t GetMachineNumber(const char16_t* section, const char16_t* valueName, uint32_t defaultValue)
{
    DWORD value = defaultValue;
    if (HKEY key = openMachineSection(section)) {
        QueryRegistryDword(key, valueName, value);
        RegCloseKey(key);
    }
    return value;
}

bool RegQueryText(HKEY key, const char16_t* valueName, CString& text)
{
    BYTE data[ShortTextLimit] = {};
    DWORD type = REG_NONE;
    DWORD size = ShortTextLimit;
    // Longer data makes the query fail instead of being cut, and REG_EXPAND_SZ is refused; either
    // way the caller's text stays as it was.
    if (RegQueryValueExW(key, valueName, nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    text = RegistryDataToText(data, size);
    return true;
}

bool RegQueryNumber(HKEY key, const char16_t* valueName, DWORD& value)
{
    return QueryRegistryDword(key, valueName, value);
}
