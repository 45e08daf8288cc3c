#include "foundation/codecs/CFBCipherStream.h"

#include <algorithm>
#include <cstring>
#include <string.h>

CFBCipherStream::CFBCipherStream(const RijndaelEncryption& cipher, const uint8_t* initialVector, uint32_t segmentSize)
    : m_cipher(cipher),
      m_segmentSize(segmentSize == 0 || segmentSize > Rijndael::BlockSize ? static_cast<uint32_t>(Rijndael::BlockSize)
                                                                          : segmentSize)
{
    std::memcpy(m_register.data(), initialVector, m_register.size());
    m_cipher.processBlock(m_register.data(), m_output.data());
}

CFBCipherStream::~CFBCipherStream()
{
    explicit_bzero(m_register.data(), m_register.size());
    explicit_bzero(m_output.data(), m_output.size());
}

void CFBCipherStream::advance()
{
    const size_t keep = m_register.size() - m_segmentSize;
    std::memmove(m_register.data(), m_register.data() + m_segmentSize, keep);
    std::memcpy(m_register.data() + keep, m_output.data(), m_segmentSize);
    m_cipher.processBlock(m_register.data(), m_output.data());
    m_position = 0;
}

uint8_t CFBCipherStream::encryptByte(uint8_t plain)
{
    uint8_t cipher = plain;
    encrypt(&cipher, &cipher, 1);
    return cipher;
}

uint8_t CFBCipherStream::decryptByte(uint8_t cipher)
{
    uint8_t plain = cipher;
    decrypt(&plain, &plain, 1);
    return plain;
}

void CFBCipherStream::encryptInPlace(uint8_t* bytes, size_t count)
{
    encrypt(bytes, bytes, count);
}

void CFBCipherStream::decryptInPlace(uint8_t* bytes, size_t count)
{
    decrypt(bytes, bytes, count);
}

// Runs `step` over the bytes of each segment in turn; `step` combines the
// unused part of the output block with the input and leaves cipher text
// there. With whole-block segments the whole blocks between two segment
// boundaries go to `blocks` instead, with the last cipher block, which the
// output block holds at a boundary, as the feedback; it leaves the last
// cipher block there again, so the stream stays at a boundary.
template <typename Step, typename Blocks>
void CFBCipherStream::run(uint8_t* out, const uint8_t* in, size_t count, Step step, Blocks blocks)
{
    if (!m_cipher.isValid()) {
        if (count > 0)
            std::memset(out, 0, count);
        return;
    }
    while (count > 0) {
        if (m_position == m_segmentSize && m_segmentSize == Rijndael::BlockSize && count >= Rijndael::BlockSize) {
            const size_t wholeBlocks = count / Rijndael::BlockSize;
            blocks(m_output.data(), in, out, wholeBlocks);
            const size_t done = wholeBlocks * Rijndael::BlockSize;
            in += done;
            out += done;
            count -= done;
            continue;
        }
        if (m_position == m_segmentSize)
            advance();
        const size_t segmentRun = std::min<size_t>(count, m_segmentSize - m_position);
        uint8_t* output = m_output.data() + m_position;
        for (size_t i = 0; i < segmentRun; ++i)
            step(output[i], in[i], out[i]);
        m_position += static_cast<uint32_t>(segmentRun);
        in += segmentRun;
        out += segmentRun;
        count -= segmentRun;
    }
}

void CFBCipherStream::encrypt(uint8_t* out, const uint8_t* in, size_t count)
{
    run(
        out, in, count,
        [](uint8_t& output, uint8_t plain, uint8_t& cipher) {
            output ^= plain;
            cipher = output;
        },
        [this](uint8_t* feedback, const uint8_t* plain, uint8_t* cipher, size_t wholeBlocks) {
            m_cipher.cfbEncryptBlocks(feedback, plain, cipher, wholeBlocks);
        });
}

void CFBCipherStream::decrypt(uint8_t* out, const uint8_t* in, size_t count)
{
    run(
        out, in, count,
        [](uint8_t& output, uint8_t cipher, uint8_t& plain) {
            plain = output ^ cipher;
            output = cipher;
        },
        [this](uint8_t* feedback, const uint8_t* cipher, uint8_t* plain, size_t wholeBlocks) {
            m_cipher.cfbDecryptBlocks(feedback, cipher, plain, wholeBlocks);
        });
}
