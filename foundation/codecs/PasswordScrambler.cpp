#include "foundation/codecs/PasswordScrambler.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/CodePages.h"
#include "platform/registry/Registry.h"

#include <memory>
#include <new>
#include <string.h>
#include <string>

namespace {

constexpr const char16_t* EngineKey = u"Software\\Orvanta\\10.5\\Lumora Reports";
constexpr const char16_t* TableValue = u"PasswordScrambleTable";
constexpr const char16_t* AlphabetValue = u"PasswordScrambleAlphabet";

constexpr char Marker = 'z';
constexpr char LowestCharacter = '!';
constexpr char HighestCharacter = '~';
constexpr uint32_t Period = 64;
constexpr uint32_t CurrentFormOffset = 0;
constexpr uint32_t OlderFormOffset = 64;

constexpr std::array<uint8_t, PasswordScrambleSettings::TableSize> DefaultTable = {
    0x87, 0x37, 0x66, 0x61, 0x20, 0x91, 0xB1, 0x1F, 0xD4, 0x63, 0xBC, 0x38, 0x1F, 0x9C, 0x76, 0x97,
    0x54, 0xE3, 0x76, 0x65, 0x5A, 0x04, 0xEB, 0x5C, 0xE9, 0x85, 0xCA, 0x51, 0x95, 0x11, 0x01, 0xA5,
    0xBE, 0x7E, 0x20, 0xAD, 0xFB, 0x23, 0x6F, 0x27, 0x1E, 0xD7, 0x47, 0x69, 0x85, 0x2F, 0x51, 0x43,
    0x67, 0x69, 0x8F, 0x9E, 0x8D, 0x57, 0xAE, 0xBD, 0xE9, 0x0E, 0x85, 0x97, 0x21, 0x69, 0x35, 0x53,
    0xAD, 0x9B, 0xA6, 0x86, 0x15, 0x3D, 0xB6, 0xAF, 0x2C, 0x0D, 0x2F, 0xE6, 0xC9, 0xCE, 0xC8, 0x64,
    0x39, 0x68, 0x48, 0x68, 0x57, 0x90, 0xA1, 0x01, 0x35, 0xC1, 0x94, 0x84, 0x06, 0x7B, 0x73, 0x6C,
    0xE9, 0x47, 0xDE, 0x80, 0x09, 0x37, 0x7D, 0x1D, 0x28, 0x5F, 0xC6, 0xE2, 0xE9, 0xFE, 0xDE, 0x2A,
    0x3A, 0xBB, 0xDD, 0x26, 0xD6, 0x78, 0x7B, 0x25, 0xA8, 0x36, 0x70, 0xFA, 0x06, 0x64, 0x37, 0x25,
};

// 4 characters per group of 3 bytes, after the 4-character length header.
constexpr uint64_t encodedLength(uint64_t count)
{
    return 4 + 4 * ((count + 2) / 3);
}

void combine(uint8_t* bytes, uint32_t count, const PasswordScrambleSettings& settings, uint32_t offset)
{
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] ^= settings.table[offset + i % Period];
}

void encodeGroup(uint32_t group, char* out, char firstCharacter)
{
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<char>(firstCharacter + ((group >> (6 * k)) & 0x3F));
}

// The 24 bits of 4 characters; false when one is not in the alphabet.
bool decodeGroup(const char* text, char firstCharacter, uint32_t& group)
{
    group = 0;
    for (int k = 0; k < 4; ++k) {
        int value = static_cast<unsigned char>(text[k]) - static_cast<unsigned char>(firstCharacter);
        if (value < 0 || value >= static_cast<int>(PasswordScrambleSettings::AlphabetSize))
            return false;
        group |= static_cast<uint32_t>(value) << (6 * k);
    }
    return true;
}

// The length header and groups of `count` bytes, each combined with the
// table bytes from `scramble` on when it is given.
bool encodeText(const uint8_t* bytes, uint32_t count, char* out, uint32_t& size,
    const PasswordScrambleSettings& settings, const uint8_t* scramble)
{
    if (count > MaxScrambledBytes) {
        size = 0;
        return false;
    }
    const auto length = static_cast<uint32_t>(encodedLength(count));
    if (!out || size < length + 1) {
        size = length + 1;
        return false;
    }
    auto byteAt = [&](uint32_t i) -> uint32_t {
        if (i >= count)
            return 0;
        return scramble ? bytes[i] ^ scramble[i % Period] : bytes[i];
    };
    encodeGroup(count, out, settings.firstCharacter);
    char* groupOut = out + 4;
    for (uint32_t i = 0; i < count; i += 3, groupOut += 4)
        encodeGroup(byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2), groupOut, settings.firstCharacter);
    out[length] = 0;
    size = length;
    return true;
}

bool tableFromRegistry(HKEY key, std::array<uint8_t, PasswordScrambleSettings::TableSize>& table)
{
    std::array<uint8_t, PasswordScrambleSettings::TableSize> data{};
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(data.size());
    if (RegQueryValueExW(key, TableValue, nullptr, &type, data.data(), &size) != ERROR_SUCCESS || type != REG_BINARY ||
        size != data.size())
        return false;
    table = data;
    return true;
}

bool alphabetFromRegistry(HKEY key, char& firstCharacter)
{
    // One unit more than the alphabet and its terminator, so that a longer
    // text is seen as too long rather than cut.
    std::array<char16_t, PasswordScrambleSettings::AlphabetSize + 2> data{};
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(sizeof(data));
    if (RegQueryValueExW(key, AlphabetValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    std::u16string_view alphabet(data.data(), size / sizeof(char16_t));
    if (!alphabet.empty() && alphabet.back() == 0)
        alphabet.remove_suffix(1);
    if (alphabet.size() != PasswordScrambleSettings::AlphabetSize)
        return false;
    const char16_t first = alphabet.front();
    if (first < LowestCharacter || first + PasswordScrambleSettings::AlphabetSize - 1 > HighestCharacter)
        return false;
    for (uint32_t i = 0; i < alphabet.size(); ++i) {
        if (alphabet[i] != first + i)
            return false;
    }
    firstCharacter = static_cast<char>(first);
    return true;
}

// A buffer of password bytes, wiped before it is freed.
class SecretBytes {
public:
    SecretBytes() = default;
    explicit SecretBytes(size_t size) { allocate(size); }
    ~SecretBytes() { release(); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    // False, and empty, when memory runs out.
    bool allocate(size_t size)
    {
        release();
        m_bytes.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
        m_size = m_bytes ? size : 0;
        return m_bytes != nullptr;
    }

    uint8_t* data() const { return m_bytes.get(); }
    uint8_t& operator[](size_t index) const { return m_bytes[index]; }

private:
    void release()
    {
        if (m_bytes)
            explicit_bzero(m_bytes.get(), m_size);
        m_bytes.reset();
        m_size = 0;
    }

    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};

// The stored text as the 8-bit characters of the stored forms. Every
// character of them is ASCII, so a text with any other unit cannot be read
// and is refused here.
bool narrowStoredText(const CString& stored, std::string& narrow)
{
    narrow.clear();
    narrow.reserve(static_cast<size_t>(stored.GetLength()));
    for (char16_t unit : stored.view()) {
        if (unit > 0x7F)
            return false;
        narrow.push_back(static_cast<char>(unit));
    }
    return true;
}

// The unscrambled bytes of a stored text, none for an empty one: Ok, or
// 14569 or 14594 (reported).
uint32_t unscrambledBytes(const CString& stored, SecretBytes& bytes, uint32_t& count)
{
    count = 0;
    if (stored.IsEmpty())
        return Status::Ok;
    std::string narrow;
    if (!narrowStoredText(stored, narrow))
        return ReportError(Status::InvalidScrambledText);
    const auto length = static_cast<uint32_t>(narrow.size());
    // A text holds at most 3 bytes per 4 characters, so this buffer is never
    // too small.
    uint32_t size = length / 4 * 3 + 3;
    if (!bytes.allocate(size))
        return ReportError(Status::MemoryFull);
    if (!UnscrambleBytes(narrow.data(), length, bytes.data(), size, PasswordScrambleSettings::current()))
        return ReportError(Status::InvalidScrambledText);
    count = size;
    return Status::Ok;
}

} // namespace

PasswordScrambleSettings PasswordScrambleSettings::defaults()
{
    PasswordScrambleSettings settings;
    settings.table = DefaultTable;
    settings.firstCharacter = '?';
    return settings;
}

PasswordScrambleSettings PasswordScrambleSettings::current()
{
    PasswordScrambleSettings settings = defaults();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, EngineKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return settings;
    tableFromRegistry(key, settings.table);
    alphabetFromRegistry(key, settings.firstCharacter);
    RegCloseKey(key);
    return settings;
}

bool EncodeScrambledText(const uint8_t* bytes, uint32_t count, char* out, uint32_t& size,
    const PasswordScrambleSettings& settings)
{
    return encodeText(bytes, count, out, size, settings, nullptr);
}

bool DecodeScrambledText(const char* text, uint32_t length, uint8_t* out, uint32_t& size,
    const PasswordScrambleSettings& settings)
{
    uint32_t count = 0;
    if (!text || length < 4 || !decodeGroup(text, settings.firstCharacter, count) || encodedLength(count) != length) {
        size = 0;
        return false;
    }
    // The whole text is checked before the buffer, so that a damaged text is
    // never mistaken for one that merely needs more room.
    uint32_t filling = 0;
    for (uint32_t offset = 4; offset < length; offset += 4) {
        uint32_t group = 0;
        if (!decodeGroup(text + offset, settings.firstCharacter, group)) {
            size = 0;
            return false;
        }
        if (offset + 4 == length)
            filling = group & (count % 3 == 1 ? 0xFFFF : count % 3 == 2 ? 0xFF : 0);
    }
    if (filling != 0) {
        size = 0;
        return false;
    }
    if (!out || size < count + 3) {
        size = count + 3;
        return false;
    }
    for (uint32_t i = 0, offset = 4; i < count; i += 3, offset += 4) {
        uint32_t group = 0;
        decodeGroup(text + offset, settings.firstCharacter, group);
        out[i] = static_cast<uint8_t>(group >> 16);
        if (i + 1 < count)
            out[i + 1] = static_cast<uint8_t>(group >> 8);
        if (i + 2 < count)
            out[i + 2] = static_cast<uint8_t>(group);
    }
    size = count;
    return true;
}

bool ScrambleBytes(const uint8_t* bytes, uint32_t count, char* out, uint32_t& size,
    const PasswordScrambleSettings& settings)
{
    if (count > MaxScrambledBytes) {
        size = 0;
        return false;
    }
    const auto needed = static_cast<uint32_t>(encodedLength(count) + 4);
    if (!out || size < needed) {
        size = needed;
        return false;
    }
    out[0] = Marker;
    uint32_t encodedSize = size - 1;
    encodeText(bytes, count, out + 1, encodedSize, settings, settings.table.data() + CurrentFormOffset);
    size = encodedSize + 1;
    return true;
}

bool UnscrambleBytes(const char* text, uint32_t length, uint8_t* out, uint32_t& size,
    const PasswordScrambleSettings& settings)
{
    const uint32_t given = size;
    if (text && length > 0 && text[0] == Marker) {
        if (DecodeScrambledText(text + 1, length - 1, out, size, settings)) {
            combine(out, size, settings, CurrentFormOffset);
            return true;
        }
        if (size != 0)
            return false;
    }
    size = given;
    if (DecodeScrambledText(text, length, out, size, settings)) {
        combine(out, size, settings, OlderFormOffset);
        return true;
    }
    return false;
}

uint32_t ScramblePasswordText(const CString& text, CString& stored)
{
    stored.Empty();
    if (text.IsEmpty())
        return Status::Ok;
    const uint64_t count = 2 * static_cast<uint64_t>(text.GetLength());
    if (count > MaxScrambledBytes)
        return ReportError(Status::NotSupported);
    SecretBytes bytes(count);
    const auto needed = static_cast<uint32_t>(encodedLength(count) + 4);
    std::unique_ptr<char[]> out(new (std::nothrow) char[needed]);
    if (!bytes.data() || !out)
        return ReportError(Status::MemoryFull);
    for (int i = 0; i < text.GetLength(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    uint32_t size = needed;
    if (!ScrambleBytes(bytes.data(), static_cast<uint32_t>(count), out.get(), size))
        return ReportError(Status::NotSupported);
    stored = CString(std::u16string(out.get(), out.get() + size));
    return Status::Ok;
}

uint32_t UnscramblePasswordText(const CString& stored, CString& password)
{
    password.Empty();
    SecretBytes bytes;
    uint32_t count = 0;
    if (uint32_t status = unscrambledBytes(stored, bytes, count))
        return status;
    if (count % 2 != 0)
        return ReportError(Status::InvalidScrambledText);
    std::u16string result(count / 2, u'\0');
    for (uint32_t i = 0; i < count / 2; ++i)
        result[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    password = CString(std::move(result));
    return Status::Ok;
}

uint32_t UnscrambleNarrowText(const CString& stored, CString& text)
{
    text.Empty();
    SecretBytes bytes;
    uint32_t count = 0;
    if (uint32_t status = unscrambledBytes(stored, bytes, count))
        return status;
    if (count == 0)
        return Status::Ok;
    const auto* narrow = reinterpret_cast<const char*>(bytes.data());
    const int length = static_cast<int>(count);
    const int units = MultiByteToWideChar(CP_THREAD_ACP, MB_ERR_INVALID_CHARS, narrow, length, nullptr, 0);
    if (units <= 0)
        return ReportError(Status::InvalidScrambledText);
    std::u16string result(static_cast<size_t>(units), u'\0');
    if (MultiByteToWideChar(CP_THREAD_ACP, MB_ERR_INVALID_CHARS, narrow, length, result.data(), units) != units)
        return ReportError(Status::InvalidScrambledText);
    text = CString(std::move(result));
    return Status::Ok;
}
