/*
 * Writes and deletes the registry keys through which COM finds an automation class, by class id
 * and by ProgID. Registration clears the old class key, writes the new one, then adds the ProgID
 * keys and the subkeys that link the two; a failure stops it and leaves in place what was already
 * written. Removal starts at the class key, and whether that was to go whole decides if the
 * ProgIDs go too. OpenKey closes its handle in its destructor, while DeleteRegistryTree closes its
 * own by hand before it deletes the key.
 */
#include "foundation/module/AutomationRegistration.h"

#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"

#include <vector>

namespace {

// The key texts are built in buffers of this many characters; a text that
// would not fit is refused rather than cut.
constexpr int KeyTextCapacity = 260;

constexpr REGSAM ReadWrite = KEY_READ | KEY_WRITE;

bool fits(const CString& text)
{
    // Strictly less, because the terminator takes a place too: 259 characters fit, 260 do not.
    return text.GetLength() < KeyTextCapacity;
}

CString classKeyText(const CLSID& classId)
{
    return u"CLSID\\" + GuidText(classId);
}

CString objectDescription(const char16_t* objectName)
{
    return CString(objectName) + u" Object";
}

CString modulePath()
{
    std::vector<char16_t> buffer(4096);
    DWORD length = GetModuleFileNameW(AfxGetInstanceHandle(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // GetModuleFileNameW returns 0 on failure and the buffer size when the path was cut, so
    // neither result is taken for a path.
    if (length == 0 || length >= buffer.size() - 1)
        return CString();
    return CString(buffer.data(), static_cast<int>(length));
}

// An open key, closed when it goes out of scope.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    // Opens the key when it already exists, so success does not mean that it is new. An earlier
    // handle in m_key would be overwritten unclosed, so one OpenKey serves one key only.
    bool create(HKEY parent, const CString& subKey)
    {
        return fits(subKey) &&
               RegCreateKeyExW(parent, subKey, 0, nullptr, 0, ReadWrite, nullptr, &m_key, nullptr) == ERROR_SUCCESS;
    }

    bool open(HKEY parent, const CString& subKey, REGSAM access)
    {
        return fits(subKey) && RegOpenKeyExW(parent, subKey, 0, access, &m_key) == ERROR_SUCCESS;
    }

    // A REG_SZ whose size counts the terminator. Fails on a key that could
    // not be created.
    bool setText(const char16_t* valueName, const CString& text)
    {
        if (!m_key)
            return false;
        // The size is in bytes: "Apartment" has 9 characters, so it is stored as (9 + 1) * 2 = 20.
        DWORD size = static_cast<DWORD>((text.GetLength() + 1) * sizeof(char16_t));
        return RegSetValueExW(m_key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()), size) ==
               ERROR_SUCCESS;
    }

    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Creates `subKey` under HKEY_CLASSES_ROOT and sets its default value.
bool writeKey(const CString& subKey, const CString& text)
{
    OpenKey key;
    // A null value name addresses the key's default value.
    return key.create(HKEY_CLASSES_ROOT, subKey) && key.setText(nullptr, text);
}

bool keyExists(HKEY parent, const CString& subKey)
{
    OpenKey key;
    return key.open(parent, subKey, KEY_READ);
}

} // namespace

CString GuidText(const GUID& guid)
{
    return CString(GuidToString(guid));
}

bool RegisterClassKey(const char16_t* objectName, const CLSID& classId)
{
    // Removing first drops subkeys left by an earlier registration, which creating the key again
    // would keep as they were.
    bool wholeKeyRemoved = false;
    (void)UnregisterClassKey(classId, wholeKeyRemoved); // nothing to remove on a first registration

    const CString classKey = classKeyText(classId);
    if (!writeKey(classKey, objectDescription(objectName)))
        return false;
    OpenKey server;
    return server.create(HKEY_CLASSES_ROOT, classKey + u"\\InprocServer32") && server.setText(nullptr, modulePath()) &&
           server.setText(u"ThreadingModel", u"Apartment");
}

bool RegisterAutomationObject(const char16_t* prefix, const char16_t* objectName, const char16_t* version,
    const GUID& typeLibId, const CLSID& classId)
{
    const CString progId = CString(prefix) + u"." + objectName;
    const CString versionedProgId = progId + u"." + version;
    const CString description = objectDescription(objectName);
    const CString classKey = classKeyText(classId);
    const CString classText = GuidText(classId);
    // Checked before anything is written, so a name that is too long leaves the registry
    // untouched. progId is shorter than versionedProgId and needs no test here; the texts with a
    // subkey added are tested in create.
    if (!fits(versionedProgId) || !fits(description))
        return false;

    if (!RegisterClassKey(objectName, classId))
        return false;
    if (!writeKey(progId, description) || !writeKey(progId + u"\\CLSID", classText) ||
        !writeKey(progId + u"\\CurVer", versionedProgId))
        return false;
    if (!writeKey(versionedProgId, description) || !writeKey(versionedProgId + u"\\CLSID", classText))
        return false;
    if (!writeKey(classKey + u"\\VersionIndependentProgID", progId) || !writeKey(classKey + u"\\ProgID", versionedProgId))
        return false;
    // The subkey's creation is not checked; writing its value is.
    OpenKey typeLib;
    (void)typeLib.create(HKEY_CLASSES_ROOT, classKey + u"\\TypeLib");
    return typeLib.setText(nullptr, GuidText(typeLibId));
}

bool UnregisterClassKey(const CLSID& classId, bool& wholeKeyRemoved)
{
    wholeKeyRemoved = false;
    OpenKey classes;
    if (!classes.open(HKEY_CLASSES_ROOT, u"CLSID", KEY_ALL_ACCESS))
        return false;
    const CString classText = GuidText(classId);
    // A 16-bit server registered under the same id keeps the class key.
    if (keyExists(classes.get(), classText + u"\\InprocServer"))
        return DeleteRegistryTree(classes.get(), classText + u"\\InprocServer32");
    // Set before the deletion is tried, so the flag says which tree was chosen and only the return
    // value says whether it went.
    wholeKeyRemoved = true;
    return DeleteRegistryTree(classes.get(), classText);
}

bool UnregisterAutomationObject(const char16_t* prefix, const char16_t* objectName, const char16_t* version,
    const CLSID& classId)
{
    bool wholeKeyRemoved = false;
    if (!UnregisterClassKey(classId, wholeKeyRemoved))
        return false;
    if (!wholeKeyRemoved)
        return true;
    const CString progId = CString(prefix) + u"." + objectName;
    const CString versionedProgId = progId + u"." + version;
    bool removed = fits(progId) && DeleteRegistryTree(HKEY_CLASSES_ROOT, progId);
    // removed stands last so that the versioned tree is deleted even when the first deletion
    // failed; placed first, it would make && skip the call.
    removed = fits(versionedProgId) && DeleteRegistryTree(HKEY_CLASSES_ROOT, versionedProgId) && removed;
    return removed;
}

// Works from the deepest keys upwards, since RegDeleteKeyW refuses a key that still has subkeys. A
// failure part of the way does not bring back what is already deleted.
bool DeleteRegistryTree(HKEY key, const char16_t* subKey)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(key, subKey, 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS)
        return false;
    bool childrenGone = true;
    for (;;) {
        char16_t name[KeyTextCapacity];
        // RegEnumKeyExW replaces the length with that of the name found, so the full capacity is
        // set again on each pass.
        DWORD length = KeyTextCapacity;
        // The index stays 0 because deleting the first subkey moves the next one into its place; a
        // rising index would skip some. With A, B and C the passes see A, B, C and then no more
        // items.
        LONG result = RegEnumKeyExW(opened, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        // A name too long for the buffer, or a child that cannot go, would
        // come back as the first subkey for ever.
        if (result != ERROR_SUCCESS || !DeleteRegistryTree(opened, name)) {
            childrenGone = false;
            break;
        }
    }
    // Both ways out of the loop come here. The handle goes before the deletion, as a deleted key
    // lingers while a handle to it is open.
    RegCloseKey(opened);
    return childrenGone && RegDeleteKeyW(key, subKey) == ERROR_SUCCESS;
}
