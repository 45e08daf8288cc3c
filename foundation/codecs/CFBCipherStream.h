#pragma once
// Cipher feedback mode (CFB) over the AES forward cipher, run byte by byte
// so that a stream can be continued across calls of any size: a text
// enciphered in pieces equals the text enciphered in one piece. Enciphering
// and deciphering both use the forward cipher. With whole-block segments the
// whole blocks of a call run block by block, and deciphering several at once.
#include "foundation/codecs/Rijndael.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CFBCipherStream {
public:
    // A stream over `cipher`, which must outlive it, starting from the
    // 16-byte `initialVector`. `segmentSize` is the feedback segment in
    // bytes, 1 to 16; 0 (and anything above 16) means a whole block, CFB-128.
    // Over a cipher that is not valid every byte out is 0, so that no text
    // ever passes unenciphered; callers check Rijndael::isValid first.
    CFBCipherStream(const RijndaelEncryption& cipher, const uint8_t* initialVector, uint32_t segmentSize = 0);
    // Wipes the shift register and the output block.
    ~CFBCipherStream();
    CFBCipherStream(const CFBCipherStream&) = delete;
    CFBCipherStream& operator=(const CFBCipherStream&) = delete;

    uint32_t segmentSize() const { return m_segmentSize; }

    uint8_t encryptByte(uint8_t plain);
    uint8_t decryptByte(uint8_t cipher);

    void encryptInPlace(uint8_t* bytes, size_t count);
    void decryptInPlace(uint8_t* bytes, size_t count);
    // From `in` to `out`; the buffers may be the same but must not overlap
    // otherwise.
    void encrypt(uint8_t* out, const uint8_t* in, size_t count);
    void decrypt(uint8_t* out, const uint8_t* in, size_t count);

private:
    // Feeds the segment just finished into the shift register and enciphers
    // the register into the next output block.
    void advance();
    template <typename Step, typename Blocks>
    void run(uint8_t* out, const uint8_t* in, size_t count, Step step, Blocks blocks);

    const RijndaelEncryption& m_cipher;
    uint32_t m_segmentSize;
    uint32_t m_position = 0;
    std::array<uint8_t, Rijndael::BlockSize> m_register{};
    // Key stream where the current segment is not yet used, the stream's
    // cipher text where it is.
    std::array<uint8_t, Rijndael::BlockSize> m_output{};
};
