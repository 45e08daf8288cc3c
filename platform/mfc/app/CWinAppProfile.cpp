// The application profile of CWinApp, in the registry under the
// application's key or, without one, in memory.
#include "platform/mfc/app/CWinApp.h"

#include "platform/registry/Registry.h"

#include <string>

namespace {

// Section and entry names compare without case, as registry names do.
std::u16string profileName(const char16_t* name)
{
    // A null name becomes the empty name. Only A to Z are folded, so "Recent" and "RECENT" meet
    // while accented letters keep their case.
    std::u16string folded(name ? name : u"");
    for (char16_t& unit : folded)
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    return folded;
}

} // namespace

CString CWinApp::GetProfileStringW(const char16_t* section, const char16_t* entry, const char16_t* defaultValue)
{
    const CString fallback(defaultValue ? defaultValue : u"");
    if (!section || !entry)
        return fallback;
    if (m_pszRegistryKey.IsEmpty()) {
        // Uses find rather than indexing, so reading a missing section does not create it.
        auto found = m_memoryProfile.find(profileName(section));
        if (found == m_memoryProfile.end())
            return fallback;
        auto value = found->second.find(profileName(entry));
        return value == found->second.end() ? fallback : CString(value->second.c_str());
    }
    // With key "Key", profile "App" and section "Files" this gives Software\Key\App\Files.
    std::u16string path = std::u16string(u"Software\\") + m_pszRegistryKey.GetString() + u"\\" +
        m_pszProfileName.GetString() + u"\\" + section;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    CString result = fallback;
    // The first query passes no buffer and fetches only the type and the size in bytes. A value of
    // another type yields the default.
    if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // Stored strings may lack a terminator, so there is room for one extra zero unit: 6 bytes
        // of "abc" give 4 units, and room becomes 8 bytes.
        std::u16string text(size / sizeof(char16_t) + 1, u'\0');
        DWORD room = static_cast<DWORD>(text.size() * sizeof(char16_t));
        if (RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &room) ==
            ERROR_SUCCESS) {
            // Cuts at the first zero unit, dropping both a stored terminator and the spare one.
            text.resize(std::char_traits<char16_t>::length(text.c_str()));
            result = CString(text.c_str());
        }
    }
    RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileStringW(const char16_t* section, const char16_t* entry, const char16_t* value)
{
    if (!section)
        return FALSE;
    if (m_pszRegistryKey.IsEmpty()) {
        // The entry is tested before the value: a null entry removes the whole section whatever
        // the value is, and a null value removes just that entry.
        if (!entry)
            m_memoryProfile.erase(profileName(section));
        else if (!value)
            m_memoryProfile[profileName(section)].erase(profileName(entry));
        else
            m_memoryProfile[profileName(section)][profileName(entry)] = value;
        return TRUE;
    }
    std::u16string application = std::u16string(u"Software\\") + m_pszRegistryKey.GetString() + u"\\" +
        m_pszProfileName.GetString();
    if (!entry) {
        HKEY parent = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, application.c_str(), 0, KEY_ALL_ACCESS, &parent) != ERROR_SUCCESS)
            return TRUE;
        // A key is deleted by name through its open parent. RegDeleteKeyW refuses a key that has
        // subkeys, so such a section makes the call return FALSE.
        LONG status = RegDeleteKeyW(parent, section);
        RegCloseKey(parent);
        // A section that is already absent counts as deleted.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? TRUE : FALSE;
    }
    HKEY key = nullptr;
    std::u16string path = application + u"\\" + section;
    // Opens the section or creates it along with any missing parent keys. This runs before the
    // value is examined, so even removing an entry can create its section.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    LONG status = ERROR_SUCCESS;
    if (!value) {
        status = RegDeleteValueW(key, entry);
        // Removing an entry that does not exist is a success, as it is in the memory profile.
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    } else {
        std::u16string text(value);
        // The size is in bytes and includes the terminator: "abc" is written as (3 + 1) * 2 = 8
        // bytes.
        status = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? TRUE : FALSE;
}
