#pragma once
// Stored OLAP connection texts. Both stored forms are obfuscation, not
// protection: the scrambler has a fixed table and the older form a fixed key
// that every installation carries, so anyone with the program can read them.
// That is why a text is stripped of its credentials before it is enciphered:
// a stored connection never carries a password.
#include "foundation/codecs/Rijndael.h"
#include "platform/mfc/core/CString.h"
#include "report/olap/OlapConnectionCredentials.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The forms of a stored connection text.
enum OlapConnectionForm : uint32_t {
    // The foundation's password scrambler; what every writer makes.
    OlapFormScrambled = 0,
    // AES-128 in whole-block cipher feedback with the connection key and
    // vector, words taken little-endian; only read from older reports.
    OlapFormFeedbackCipher = 1,
};

// The key and vector of the older form. Built in, and replaced by the
// REG_BINARY values "OlapConnectionKey" and "OlapConnectionIV" (exactly 16
// bytes each) under the engine's key; a value of another type or size keeps
// the built-in one. Texts read back only with the pair they were written with.
struct OlapConnectionSettings {
    static constexpr size_t SecretSize = 16;
    std::array<uint8_t, SecretSize> key{};
    std::array<uint8_t, SecretSize> vector{};

    static OlapConnectionSettings defaults();
    // The defaults with the registry's values over them, read at each call.
    static OlapConnectionSettings current();
};

// AES-128 whose key, input blocks and output blocks are read as 32-bit
// little-endian words, where the standard reads them big-endian: the same as
// the standard cipher with every group of 4 bytes of key, input and output
// reversed. Stored texts of the older form depend on this order.
class OlapWordOrderCipher {
public:
    static constexpr size_t BlockSize = 16;
    static constexpr size_t KeySize = 16;

    explicit OlapWordOrderCipher(const uint8_t* key);
    OlapWordOrderCipher(const OlapWordOrderCipher&) = delete;
    OlapWordOrderCipher& operator=(const OlapWordOrderCipher&) = delete;

    // 10 for the 16-byte key.
    uint32_t rounds() const { return m_cipher.rounds(); }
    // One block from `in` to `out`; the two may be the same buffer.
    void encryptBlock(const uint8_t* in, uint8_t* out) const;
    void encryptBlock(uint8_t* block) const { encryptBlock(block, block); }

private:
    // The standard cipher over the key with its groups reversed; blocks are
    // reversed group by group on the way in and out.
    RijndaelEncryption m_cipher;
};

// Whole-block cipher feedback over OlapWordOrderCipher, byte by byte, so a
// text may be run in pieces. Both directions use the cipher's forward
// direction.
class OlapFeedbackStream {
public:
    OlapFeedbackStream(const OlapWordOrderCipher& cipher, const uint8_t* vector);
    ~OlapFeedbackStream();
    OlapFeedbackStream(const OlapFeedbackStream&) = delete;
    OlapFeedbackStream& operator=(const OlapFeedbackStream&) = delete;

    void encryptInPlace(uint8_t* bytes, size_t count);
    void decryptInPlace(uint8_t* bytes, size_t count);

private:
    void nextBlock();

    const OlapWordOrderCipher& m_cipher;
    std::array<uint8_t, OlapWordOrderCipher::BlockSize> m_feedback{};
    std::array<uint8_t, OlapWordOrderCipher::BlockSize> m_stream{};
    size_t m_position = 0;
};

// `plain` without its credentials, in the given form. Flag 0 gives the
// scrambler's status (14596 for a text beyond its size, 14594 when memory
// runs out); any other flag the older form, as many code units as the
// stripped text, and 0.
[[nodiscard]] uint32_t EncipherOlapConnectionString(const CString& plain, CString& stored, uint32_t flag);
// The reverse. Flag 0 gives the scrambler's status (14569 for a text it does
// not read, reported, and an empty result); any other flag deciphers the
// older form and returns 0: a text not made by it gives other characters.
[[nodiscard]] uint32_t DecipherOlapConnectionString(const CString& stored, CString& plain, uint32_t flag);
