#pragma once
// The AES block cipher (Rijndael with a 16-byte block) for keys of 16, 24 or
// 32 bytes. The key schedule is expanded at construction and wiped when the
// object goes away, so a cipher should live no longer than its key is needed.
// A cipher runs on the processor's AES instructions where it has them, and
// on lookup tables otherwise; both give the same bytes.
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

    // Whether ciphers made from now on may use the processor's AES
    // instructions (the default); tests turn this off to run the tables.
    static void allowProcessorInstructions(bool allowed);
    // Whether this cipher runs on the processor's AES instructions.
    bool usesProcessorInstructions() const { return m_usesInstructions; }

protected:
    // Expands `keyLength` bytes at `key` into the forward cipher's schedule.
    Rijndael(const uint8_t* key, size_t keyLength);
    // Called once the schedule is final: decides on the processor's
    // instructions and, when they are used, lays the schedule out for them.
    void chooseInstructions();

    uint32_t m_rounds = 0;
    bool m_usesInstructions = false;
    // 4 words per round key, rounds + 1 round keys.
    std::array<uint32_t, 4 * (MaxRounds + 1)> m_schedule{};
    // The same round keys as bytes in block order, for the instructions.
    alignas(16) std::array<uint8_t, BlockSize * (MaxRounds + 1)> m_roundKeyBytes{};
};

// The forward cipher of FIPS-197.
class RijndaelEncryption : public Rijndael {
public:
    RijndaelEncryption(const uint8_t* key, size_t keyLength);

    void processBlock(const uint8_t* in, uint8_t* out) const override;
    void processBlock(uint8_t* block) const override;

    // Cipher feedback with a whole-block segment over `blocks` whole blocks,
    // kept here so that the processor's instructions can carry the chain.
    // `feedback` holds the cipher block before the first (the initial vector
    // at the start) and is left holding the last cipher block. `in` and `out`
    // may be the same buffer but must not overlap otherwise. Deciphering
    // works on several blocks at once. An invalid cipher writes zeros.
    void cfbEncryptBlocks(uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks) const;
    void cfbDecryptBlocks(uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks) const;

private:
    enum class Direction { encipher, decipher };
    // Both directions choose between the instructions, the zeros of an
    // invalid cipher and the tables in the same way.
    void cfbBlocks(Direction direction, uint8_t* feedback, const uint8_t* in, uint8_t* out, size_t blocks) const;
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
