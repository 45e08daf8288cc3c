#include "database/olap/OlapConnectionCipher.h"

#include "foundation/codecs/PasswordScrambler.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/registry/Registry.h"
#include "report/olap/OlapConnectionCredentials.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char16_t* EngineKey = u"Software\\Orvanta\\10.5\\Lumora Reports";
constexpr const char16_t* KeyValue = u"OlapConnectionKey";
constexpr const char16_t* VectorValue = u"OlapConnectionIV";

// The built-in pair. Texts of the older form written elsewhere read back only
// when the installation sets the pair they were written with.
constexpr std::array<uint8_t, OlapConnectionSettings::SecretSize> DefaultKey = {
    0x4C, 0x75, 0x6D, 0x6F, 0x72, 0x61, 0x2D, 0x4F, 0x4C, 0x41, 0x50, 0x2D, 0x6B, 0x65, 0x79, 0x31};
constexpr std::array<uint8_t, OlapConnectionSettings::SecretSize> DefaultVector = {
    0x93, 0x1E, 0x5A, 0xC4, 0x07, 0xB2, 0x68, 0xF1, 0x3D, 0x84, 0xE9, 0x20, 0x5F, 0xA6, 0x1B, 0xC7};

bool secretFromRegistry(HKEY key, const char16_t* name, std::array<uint8_t, OlapConnectionSettings::SecretSize>& out)
{
    // One byte more than needed, so a longer value is seen as too long.
    std::array<uint8_t, OlapConnectionSettings::SecretSize + 1> data{};
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(data.size());
    if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS || type != REG_BINARY ||
        size != OlapConnectionSettings::SecretSize)
        return false;
    std::copy_n(data.begin(), OlapConnectionSettings::SecretSize, out.begin());
    return true;
}

// Reverses every group of 4 bytes of a 16-byte block.
void reverseWords(const uint8_t* in, uint8_t* out)
{
    uint8_t block[16];
    for (size_t word = 0; word < 16; word += 4) {
        for (size_t i = 0; i < 4; ++i)
            block[word + i] = in[word + 3 - i];
    }
    std::memcpy(out, block, sizeof(block));
}

std::array<uint8_t, OlapWordOrderCipher::KeySize> reversedKey(const uint8_t* key)
{
    std::array<uint8_t, OlapWordOrderCipher::KeySize> out{};
    reverseWords(key, out.data());
    return out;
}

uint32_t feedbackCipher(const CString& in, CString& out, bool encipher)
{
    const OlapConnectionSettings settings = OlapConnectionSettings::current();
    std::u16string units = in.str();
    // The code units low byte first, whatever the machine's order.
    std::vector<uint8_t> bytes(units.size() * 2);
    for (size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    OlapWordOrderCipher cipher(settings.key.data());
    OlapFeedbackStream stream(cipher, settings.vector.data());
    if (encipher)
        stream.encryptInPlace(bytes.data(), bytes.size());
    else
        stream.decryptInPlace(bytes.data(), bytes.size());
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    std::fill(bytes.begin(), bytes.end(), 0);
    out = CString(std::move(units));
    return Status::Ok;
}

} // namespace

OlapConnectionSettings OlapConnectionSettings::defaults()
{
    OlapConnectionSettings settings;
    settings.key = DefaultKey;
    settings.vector = DefaultVector;
    return settings;
}

OlapConnectionSettings OlapConnectionSettings::current()
{
    OlapConnectionSettings settings = defaults();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, EngineKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return settings;
    secretFromRegistry(key, KeyValue, settings.key);
    secretFromRegistry(key, VectorValue, settings.vector);
    RegCloseKey(key);
    return settings;
}

OlapWordOrderCipher::OlapWordOrderCipher(const uint8_t* key) : m_cipher(reversedKey(key).data(), KeySize) {}

void OlapWordOrderCipher::encryptBlock(const uint8_t* in, uint8_t* out) const
{
    uint8_t block[BlockSize];
    reverseWords(in, block);
    m_cipher.processBlock(block);
    reverseWords(block, out);
}

OlapFeedbackStream::OlapFeedbackStream(const OlapWordOrderCipher& cipher, const uint8_t* vector) : m_cipher(cipher)
{
    std::copy_n(vector, m_feedback.size(), m_feedback.begin());
    nextBlock();
}

OlapFeedbackStream::~OlapFeedbackStream()
{
    m_feedback.fill(0);
    m_stream.fill(0);
}

void OlapFeedbackStream::nextBlock()
{
    m_cipher.encryptBlock(m_feedback.data(), m_stream.data());
    m_position = 0;
}

void OlapFeedbackStream::encryptInPlace(uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (m_position == m_stream.size())
            nextBlock();
        bytes[i] ^= m_stream[m_position];
        m_feedback[m_position++] = bytes[i];
    }
}

void OlapFeedbackStream::decryptInPlace(uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (m_position == m_stream.size())
            nextBlock();
        const uint8_t incoming = bytes[i];
        bytes[i] ^= m_stream[m_position];
        m_feedback[m_position++] = incoming;
    }
}

uint32_t EncipherOlapConnectionString(const CString& plain, CString& stored, uint32_t flag)
{
    const CString stripped = StripOlapConnectionCredentials(plain);
    if (flag == OlapFormScrambled)
        return ScramblePasswordText(stripped, stored);
    return feedbackCipher(stripped, stored, true);
}

uint32_t DecipherOlapConnectionString(const CString& stored, CString& plain, uint32_t flag)
{
    if (flag == OlapFormScrambled)
        return UnscramblePasswordText(stored, plain);
    return feedbackCipher(stored, plain, false);
}
