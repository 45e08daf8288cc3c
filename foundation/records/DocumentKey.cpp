#include "foundation/records/DocumentKey.h"

#include "platform/registry/Registry.h"

namespace {

constexpr const char16_t* kKeyPath = u"Software\\Orvanta\\10.5\\Lumora Reports";
constexpr const char16_t* kValueName = u"DocumentKey";
constexpr const char16_t* kPictureKeyName = u"PictureKey";
constexpr const char16_t* kPictureRegisterName = u"PictureInitialRegister";
constexpr const char16_t* kSavedDataKeyName = u"SavedDataKey";
constexpr const char16_t* kSavedDataVectorName = u"SavedDataInitialVector";
constexpr const char16_t* kTotallerVectorName = u"TotallerImageInitialVector";

// Replaces `value` with the 16-byte binary value `name` of the open key
// when it is there with exactly that size.
void readSixteenBytes(HKEY handle, const char16_t* name, DocumentKeyBytes& value)
{
    DocumentKeyBytes stored{};
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(stored.size());
    const LONG result = RegQueryValueExW(handle, name, nullptr, &type, stored.data(), &size);
    if (result == ERROR_SUCCESS && type == REG_BINARY && size == stored.size())
        value = stored;
}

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
    readSixteenBytes(handle, kValueName, key);
    RegCloseKey(handle);
    return key;
}

const PictureCipherSettings& DefaultPictureCipherSettings()
{
    static const PictureCipherSettings settings{
        {0x50, 0x69, 0x63, 0x74, 0x4C, 0x75, 0x6D, 0x6F, 0x3B, 0xA1, 0x07, 0xE4, 0x92, 0x5D, 0xC8, 0x16},
        {0x7E, 0x02, 0xB9, 0x44, 0xD1, 0x68, 0x3F, 0xA5, 0x0C, 0x97, 0x21, 0xEE, 0x5A, 0x83, 0x36, 0xF0}};
    return settings;
}

PictureCipherSettings GetPictureCipherSettings()
{
    PictureCipherSettings settings = DefaultPictureCipherSettings();
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKeyPath, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return settings;
    readSixteenBytes(handle, kPictureKeyName, settings.key);
    readSixteenBytes(handle, kPictureRegisterName, settings.initialRegister);
    RegCloseKey(handle);
    return settings;
}

const SavedDataCipherSettings& DefaultSavedDataCipherSettings()
{
    // Chosen once; data written with them can only be read with them.
    static const SavedDataCipherSettings settings{
        {0x53, 0x61, 0x76, 0x65, 0x64, 0x4C, 0x75, 0x6D, 0xA4, 0x1F, 0x6B, 0xD3, 0x08, 0x9C, 0x57, 0xE1},
        {0x2B, 0xC6, 0x91, 0x0E, 0x75, 0xDA, 0x43, 0xB8, 0x6F, 0x14, 0xE9, 0x30, 0x8D, 0x52, 0xA7, 0x1C}};
    return settings;
}

SavedDataCipherSettings GetSavedDataCipherSettings()
{
    SavedDataCipherSettings settings = DefaultSavedDataCipherSettings();
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKeyPath, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return settings;
    readSixteenBytes(handle, kSavedDataKeyName, settings.key);
    readSixteenBytes(handle, kSavedDataVectorName, settings.initialVector);
    RegCloseKey(handle);
    return settings;
}

const DocumentKeyBytes& DefaultTotallerImageInitialVector()
{
    // Chosen once; images stored with it can only be loaded with it.
    static const DocumentKeyBytes vector = {0x54, 0x6F, 0x74, 0x61, 0x6C, 0x4C, 0x75, 0x6D, 0x81, 0x3D, 0xC2, 0x5B,
        0x0F, 0xE6, 0x97, 0x24};
    return vector;
}

DocumentKeyBytes GetTotallerImageInitialVector()
{
    DocumentKeyBytes vector = DefaultTotallerImageInitialVector();
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKeyPath, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return vector;
    readSixteenBytes(handle, kTotallerVectorName, vector);
    RegCloseKey(handle);
    return vector;
}
