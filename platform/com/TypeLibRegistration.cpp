/*
 * Loads type libraries out of modules, and writes or removes the registry keys that describe them.
 * Registering writes the version, locale, flags and help keys, then walks the types and adds an
 * Interface entry for each interface or dispatch interface. Unregistering works from the system
 * key up through locale and version to the library, and keeps a level that still has other
 * entries. Both build their paths with the same helpers, so a change to the text these produce
 * would leave existing entries unfound. Registry handles are held by Key objects, which close
 * them.
 */
#include "platform/com/TypeLibRegistration.h"

#include "platform/com/ComPtr.h"
#include "platform/com/TypeLibrary.h"
#include "platform/kernel/Module.h"
#include "platform/registry/Registry.h"

#include <string>
#include <vector>

namespace {

constexpr REGSAM ReadWrite = KEY_READ | KEY_WRITE;
constexpr DWORD KeyNameCapacity = 260;

// Lower case without padding: 0x409 yields 9, 0 and 4, each put in front of the last, hence "409".
// The loop body runs before the test so that 0 gives "0" and not an empty key name.
std::u16string hexNumber(uint32_t value)
{
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return text;
}

// Both parts are hexadecimal, so version 1.10 becomes "1.a".
std::u16string versionText(WORD major, WORD minor)
{
    return hexNumber(major) + u"." + hexNumber(minor);
}

const char16_t* systemName(SYSKIND system)
{
    switch (system) {
    case SYS_WIN16:
        return u"win16";
    case SYS_MAC:
        return u"mac";
    case SYS_WIN64:
        return u"win64";
    case SYS_WIN32:
        break;
    }
    return u"win32";
}

std::u16string libraryKey(REFGUID libid)
{
    return u"TypeLib\\" + GuidToString(libid);
}

// Owns one registry handle. Call create or open at most once per object: either overwrites m_key,
// and the destructor closes just the handle it finds there.
class Key {
public:
    Key() = default;
    ~Key()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    bool create(HKEY parent, const std::u16string& subKey)
    {
        // Missing keys along the path are created too and an existing key is opened, so callers
        // need not create parents first and may register again over old entries.
        return RegCreateKeyExW(parent, subKey.c_str(), 0, nullptr, 0, ReadWrite, nullptr, &m_key, nullptr) ==
               ERROR_SUCCESS;
    }
    bool open(HKEY parent, const std::u16string& subKey, REGSAM access)
    {
        return RegOpenKeyExW(parent, subKey.c_str(), 0, access, &m_key) == ERROR_SUCCESS;
    }
    bool setText(const char16_t* valueName, std::u16string_view text)
    {
        std::u16string data(text);
        // The size is in bytes and includes the terminator: "1.0" is stored as 4 characters, 8
        // bytes.
        return RegSetValueExW(m_key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
    }
    // The text of a REG_SZ value, empty when it is missing or of another type.
    std::u16string text(const char16_t* valueName) const
    {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(m_key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return {};
        // Registry text may be stored without a terminator, so the buffer has one zero element to
        // spare: 6 bytes of data get 4 elements.
        std::vector<char16_t> buffer(size / sizeof(char16_t) + 1, u'\0');
        if (RegQueryValueExW(m_key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS)
            return {};
        return std::u16string(buffer.data());
    }
    std::vector<std::u16string> subKeys() const
    {
        std::vector<std::u16string> names;
        // The names are collected before the caller acts on them, because deleting keys during the
        // enumeration would shift the indexes. Any error ends the list just as its natural end
        // does.
        for (DWORD index = 0;; ++index) {
            char16_t name[KeyNameCapacity];
            DWORD length = KeyNameCapacity;
            if (RegEnumKeyExW(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// The null value name addresses the key's default value.
bool writeText(HKEY parent, const std::u16string& subKey, std::u16string_view text)
{
    Key key;
    return key.create(parent, subKey) && key.setText(nullptr, text);
}

// Deletes `subKey` of `parent` with everything below it.
bool deleteTree(HKEY parent, const std::u16string& subKey)
{
    {
        // The inner block closes this handle before the key itself is deleted. Children go first,
        // since RegDeleteKeyW refuses a key that has subkeys. A key that cannot be opened gives
        // false, which is how UnRegisterTypeLib notices that nothing is registered.
        Key key;
        if (!key.open(parent, subKey, KEY_ALL_ACCESS))
            return false;
        for (const std::u16string& child : key.subKeys())
            if (!deleteTree(key.get(), child))
                return false;
    }
    return RegDeleteKeyW(parent, subKey.c_str()) == ERROR_SUCCESS;
}

// The type's name from its documentation; empty when it has none.
std::u16string typeName(ITypeInfo* typeInfo)
{
    BSTR name = nullptr;
    std::u16string text;
    if (SUCCEEDED(typeInfo->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)) && name)
        text.assign(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

HRESULT registerInterface(ITypeInfo* typeInfo, const std::u16string& libraryText, const std::u16string& version)
{
    TYPEATTR* attributes = nullptr;
    HRESULT result = typeInfo->GetTypeAttr(&attributes);
    if (FAILED(result))
        return result;
    // The text is built before the attributes are released, as the guid lives inside them.
    const std::u16string key = u"Interface\\" + GuidToString(attributes->guid);
    typeInfo->ReleaseTypeAttr(attributes);

    Key typeLib;
    bool written = writeText(HKEY_CLASSES_ROOT, key, typeName(typeInfo)) &&
                   writeText(HKEY_CLASSES_ROOT, key + u"\\ProxyStubClsid32", GuidToString(CLSID_PSOAInterface)) &&
                   typeLib.create(HKEY_CLASSES_ROOT, key + u"\\TypeLib") && typeLib.setText(nullptr, libraryText) &&
                   typeLib.setText(u"Version", version);
    return written ? S_OK : TYPE_E_REGISTRYACCESS;
}

// Whether the interface key `name` belongs to the library and version.
bool registeredFor(const std::u16string& name, const std::u16string& libraryText, const std::u16string& version)
{
    // Library and version must both match, so an interface since registered by another version of
    // the library keeps its entry.
    Key typeLib;
    return typeLib.open(HKEY_CLASSES_ROOT, u"Interface\\" + name + u"\\TypeLib", KEY_READ) &&
           typeLib.text(nullptr) == libraryText && typeLib.text(u"Version") == version;
}

bool sameNameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    // Only ASCII letters are folded, which is enough for fixed key names such as FLAGS. Registry
    // key names ignore case, so another spelling has to match as well.
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

bool hasSubKeys(HKEY parent, const std::u16string& subKey, std::initializer_list<std::u16string_view> ignored)
{
    Key key;
    // A key that cannot be opened counts as having no subkeys.
    if (!key.open(parent, subKey, KEY_READ))
        return false;
    for (const std::u16string& name : key.subKeys()) {
        bool skip = false;
        for (std::u16string_view other : ignored)
            skip = skip || sameNameIgnoringCase(name, other);
        if (!skip)
            return true;
    }
    return false;
}

} // namespace

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** typeLib)
{
    if (!typeLib)
        return E_POINTER;
    *typeLib = nullptr;
    if (!path || !*path)
        return TYPE_E_CANTLOADLIBRARY;
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return TYPE_E_CANTLOADLIBRARY;
    using TableFunction = const TypeLibraryTable* (*)();
    auto function = reinterpret_cast<TableFunction>(GetProcAddress(module, TypeLibraryTableSymbol));
    const TypeLibraryTable* table = function ? function() : nullptr;
    if (!table) {
        FreeLibrary(module);
        return TYPE_E_CANTLOADLIBRARY;
    }
    // The table lives in that module, which therefore stays loaded.
    return CreateTypeLibFromTable(*table, typeLib);
}

HRESULT RegisterTypeLib(ITypeLib* typeLib, LPCOLESTR fullPath, LPCOLESTR helpDir)
{
    if (!typeLib || !fullPath)
        return E_INVALIDARG;
    TLIBATTR* attributes = nullptr;
    HRESULT result = typeLib->GetLibAttr(&attributes);
    if (FAILED(result))
        return result;
    const std::u16string libraryText = GuidToString(attributes->guid);
    const std::u16string version = versionText(attributes->wMajorVerNum, attributes->wMinorVerNum);
    const std::u16string versionKey = libraryKey(attributes->guid) + u"\\" + version;
    // The last part follows the library's attributes, giving for example
    // TypeLib\{libid}\1.0\409\win64. UnRegisterTypeLib has to be given the same locale and system
    // to find it.
    const std::u16string localeKey = versionKey + u"\\" + hexNumber(attributes->lcid) + u"\\" + systemName(attributes->syskind);
    std::u16string flagsText;
    {
        // The text consists of ASCII digits, so widening it character by character loses nothing.
        std::string digits = std::to_string(attributes->wLibFlags);
        flagsText.assign(digits.begin(), digits.end());
    }
    typeLib->ReleaseTLibAttr(attributes);

    BSTR name = nullptr;
    std::u16string libraryName;
    // Index -1 asks for the library's own name rather than that of a type.
    if (SUCCEEDED(typeLib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr)) && name)
        libraryName.assign(name, SysStringLen(name));
    SysFreeString(name);

    bool written = writeText(HKEY_CLASSES_ROOT, versionKey, libraryName) &&
                   writeText(HKEY_CLASSES_ROOT, localeKey, fullPath) &&
                   writeText(HKEY_CLASSES_ROOT, versionKey + u"\\FLAGS", flagsText) &&
                   writeText(HKEY_CLASSES_ROOT, versionKey + u"\\HELPDIR", helpDir ? helpDir : u"");
    if (!written)
        return TYPE_E_REGISTRYACCESS;

    const UINT count = typeLib->GetTypeInfoCount();
    for (UINT index = 0; index < count; ++index) {
        TYPEKIND kind = TKIND_ENUM;
        if (FAILED(typeLib->GetTypeInfoType(index, &kind)) || (kind != TKIND_INTERFACE && kind != TKIND_DISPATCH))
            continue;
        ComPtr<ITypeInfo> typeInfo;
        result = typeLib->GetTypeInfo(index, typeInfo.out());
        if (SUCCEEDED(result))
            result = registerInterface(typeInfo.get(), libraryText, version);
        // The first failure ends the registration; entries written until then stay.
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT UnRegisterTypeLib(REFGUID libid, WORD majorVersion, WORD minorVersion, LCID locale, SYSKIND system)
{
    const std::u16string libraryText = GuidToString(libid);
    const std::u16string version = versionText(majorVersion, minorVersion);
    const std::u16string libKey = libraryKey(libid);
    const std::u16string versionKey = libKey + u"\\" + version;
    const std::u16string localeKey = versionKey + u"\\" + hexNumber(locale);
    // This deletion also serves as the test for being registered, so it comes before anything else
    // is touched.
    if (!deleteTree(HKEY_CLASSES_ROOT, localeKey + u"\\" + systemName(system)))
        return TYPE_E_REGISTRYACCESS;
    // An entry for another system keeps the locale key, and through it the version and its
    // interfaces.
    if (!hasSubKeys(HKEY_CLASSES_ROOT, localeKey, {}))
        (void)deleteTree(HKEY_CLASSES_ROOT, localeKey);
    // Another locale of the same version keeps the version and its interfaces.
    if (hasSubKeys(HKEY_CLASSES_ROOT, versionKey, {u"FLAGS", u"HELPDIR"}))
        return S_OK;

    Key interfaces;
    // Interfaces are removed before the version key. Their failures are ignored; the result
    // depends on the version key alone.
    if (interfaces.open(HKEY_CLASSES_ROOT, u"Interface", KEY_ALL_ACCESS))
        for (const std::u16string& name : interfaces.subKeys())
            if (registeredFor(name, libraryText, version))
                (void)deleteTree(interfaces.get(), name);
    if (!deleteTree(HKEY_CLASSES_ROOT, versionKey))
        return TYPE_E_REGISTRYACCESS;
    // The library key goes only once no other version is left below it.
    if (!hasSubKeys(HKEY_CLASSES_ROOT, libKey, {}))
        (void)deleteTree(HKEY_CLASSES_ROOT, libKey);
    return S_OK;
}
