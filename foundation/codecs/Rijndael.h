#pragma once
// The AES block cipher (Rijndael with a 16-byte block) for keys of 16, 24 or
// 32 bytes. The key schedule is expanded at construction and wiped when the
// object goes away, so a cipher should live no longer than its key is needed.
#include <array>
#include <cstddef>
#include <cstdint>

class Rijndael {
public:
    static constexpr size_t BlockSize = 16;
    static constexpr uint32_t MaxRounds = 14;

    virtual ~Rijndael();
    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;

    // Whether AES takes a key of this many bytes: 16, 24 or 32.
    static bool isValidKeyLength(size_t keyLength);

    // False when the key given at construction was null or not 16, 24 or 32
    // bytes long; such a cipher turns every block into zeros.
    bool isValid() const { return m_rounds != 0; }
    // 10, 12 or 14 (key words + 6); 0 for an invalid key.
    uint32_t rounds() const { return m_rounds; }

    // One block from `in` to `out`; the two may be the same buffer.
    virtual void processBlock(const uint8_t* in, uint8_t* out) const = 0;
    // One block in place.
    virtual void processBlock(uint8_t* block) const = 0;

protected:
    // Expands `keyLength` bytes at `key` into the forward cipher's schedule.
    Rijndael(const uint8_t* key, size_t keyLength);

    uint32_t m_rounds = 0;
    // 4 words per round key, rounds + 1 round keys.
    std::array<uint32_t, 4 * (MaxRounds + 1)> m_schedule{};
};

// The forward cipher of FIPS-197.
class RijndaelEncryption : public Rijndael {
public:
    RijndaelEncryption(const uint8_t* key, size_t keyLength);

    void processBlock(const uint8_t* in, uint8_t* out) const override;
    void processBlock(uint8_t* block) const override;
};

// The inverse cipher, run as the equivalent inverse cipher: its schedule
// holds the round keys in reverse order with the inner ones passed through
// InvMixColumns.
class RijndaelDecryption : public Rijndael {
public:
    RijndaelDecryption(const uint8_t* key, size_t keyLength);

    void processBlock(const uint8_t* in, uint8_t* out) const override;
    void processBlock(uint8_t* block) const override;
};
