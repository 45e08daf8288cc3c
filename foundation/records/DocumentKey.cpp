#include "foundation/records/DocumentKey.h"

#include "platform/registry/Registry.h"

namespace {

constexpr const char16_t* kKeyPath = u"Software\\Orvanta\\10.5\\Lumora Reports";
constexpr const char16_t* kValueName = u"DocumentKey";

} // namespace

const DocumentKeyBytes& DefaultDocumentKey()
{
    static const DocumentKeyBytes key = {0x4C, 0x75, 0x6D, 0x6F, 0x72, 0x61, 0x9E, 0x31, 0xC7, 0x05, 0x5A, 0xE2, 0x18,
        0xB4, 0x6F, 0x93};
    return key;
}

DocumentKeyBytes GetDocumentKey()
{
    DocumentKeyBytes key = DefaultDocumentKey();
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKeyPath, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return key;
    DocumentKeyBytes stored{};
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(stored.size());
    const LONG result = RegQueryValueExW(handle, kValueName, nullptr, &type, stored.data(), &size);
    RegCloseKey(handle);
    if (result == ERROR_SUCCESS && type == REG_BINARY && size == stored.size())
        key = stored;
    return key;
}
