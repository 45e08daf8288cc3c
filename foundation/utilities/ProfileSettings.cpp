/*
 * Keeps an application's settings as registry values, one section to a key. Apart from
 * GetWinIniText, which only cuts its default, each call builds the path from the application
 * object, gets a key, does one operation and closes the key. Reads only open keys, so asking for a
 * missing setting creates nothing; writes create the keys they need.
 */
#include "foundation/utilities/ProfileSettings.h"

#include "foundation/utilities/RegistryValues.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/registry/Registry.h"

#include <vector>

namespace {

// "Software\<registry key>\<profile name>"; empty when the application keeps
// no profile in the registry.
CString applicationKeyPath()
{
    // Looked up on every call, so a changed registry key or profile name applies from the next
    // read or write.
    const CWinApp* app = AfxGetApp();
    if (!app || app->m_pszRegistryKey.IsEmpty() || app->m_pszProfileName.IsEmpty())
        return CString();
    return u"Software\\" + app->m_pszRegistryKey + u"\\" + app->m_pszProfileName;
}

// The section's key, opened for reading; null when it or the application's
// key is missing.
HKEY openSectionForReading(const char16_t* section)
{
    CString path = applicationKeyPath();
    // A null section is refused here, while createKey takes it to mean the application's own key.
    if (path.IsEmpty() || !section)
        return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path + u"\\" + CString(section), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// The application's key (`section` null) or the section's key, created when
// missing; null when the registry refuses.
HKEY createKey(const char16_t* section)
{
    CString path = applicationKeyPath();
    if (path.IsEmpty())
        return nullptr;
    if (section)
        path += u"\\" + CString(section);
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

bool WriteProfileText(const char16_t* section, const char16_t* entry, const char16_t* value)
{
    if (!section)
        return false;
    // Tested before `value`: a null entry removes the whole section even when a value is given.
    if (!entry) {
        // RegDeleteKeyW takes a name relative to an open parent, so the application's key is
        // opened, not the section's.
        HKEY appKey = createKey(nullptr);
        if (!appKey)
            return false;
        LONG result = RegDeleteKeyW(appKey, section);
        RegCloseKey(appKey);
        return result == ERROR_SUCCESS;
    }
    HKEY key = createKey(section);
    if (!key)
        return false;
    LONG result;
    if (!value) {
        // The section's key has been created by now if it was missing, even though there is then
        // nothing to delete and the result is false.
        result = RegDeleteValueW(key, entry);
    } else {
        std::vector<BYTE> data = TextToRegistryData(value);
        result = RegSetValueExW(key, entry, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

uint32_t GetProfileNumber(const char16_t* section, const char16_t* entry, uint32_t defaultValue)
{
    DWORD value = defaultValue;
    if (HKEY key = openSectionForReading(section)) {
        // The result can be ignored: on failure `value` is left alone and still holds the default.
        QueryRegistryDword(key, entry, value);
        RegCloseKey(key);
    }
    return value;
}

bool WriteProfileNumber(const char16_t* section, const char16_t* entry, uint32_t value)
{
    if (!section || !entry)
        return false;
    HKEY key = createKey(section);
    if (!key)
        return false;
    // Lowest byte first, whatever the machine's byte order, as QueryRegistryDword reads it back:
    // 0x12345678 is stored as 78 56 34 12.
    const BYTE data[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
        static_cast<BYTE>(value >> 24)};
    LONG result = RegSetValueExW(key, entry, 0, REG_DWORD, data, sizeof(data));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

void GetProfileText(const char16_t* section, const char16_t* entry, const char16_t* defaultText, CString& text)
{
    CString value(defaultText);
    if (HKEY key = openSectionForReading(section)) {
        DWORD type = REG_NONE;
        CString stored;
        // The type check matters because REG_EXPAND_SZ is read successfully too; the default stays
        // in that case.
        if (QueryRegistryText(key, entry, type, stored) == ERROR_SUCCESS && type == REG_SZ)
            value = stored;
        RegCloseKey(key);
    }
    text = value;
}

void GetWinIniText(const char16_t*, const char16_t*, const char16_t* defaultText, CString& text)
{
    CString value(defaultText);
    // A default of 300 characters is cut to 259, which leaves room for the terminator within 260.
    if (value.GetLength() > WIN_INI_TEXT_SIZE - 1)
        value.Truncate(WIN_INI_TEXT_SIZE - 1);
    text = value;
}
