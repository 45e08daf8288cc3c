// AES-CFB with a whole-block segment, as the record archive enciphers, over
// an 8 MiB buffer: ours against OpenSSL's EVP aes-*-cfb128 on the same bytes,
// ours also on its lookup tables, and the bare block cipher against OpenSSL's
// ECB for scale. The sides run in turn (SideBySide.h), each into its own
// buffer, and a round whose two outputs differ ends the run; the table gives
// the time per MiB.
//
// cipher_bench [ROUNDS]: 20 rounds by default.
#include "SideBySide.h"

#include "foundation/codecs/CFBCipherStream.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t bufferSize = size_t{8} << 20;
constexpr size_t archivePiece = 64512;

const std::vector<uint8_t>& plainText()
{
    static const std::vector<uint8_t> plain = [] {
        std::vector<uint8_t> bytes(bufferSize);
        uint32_t state = 0x9E3779B9;
        for (uint8_t& byte : bytes) {
            state = state * 1664525 + 1013904223;
            byte = static_cast<uint8_t>(state >> 24);
        }
        return bytes;
    }();
    return plain;
}

const uint8_t key[32] = {0x60, 0x3d, 0xeb, 0x10, 0x15, 0xca, 0x71, 0xbe, 0x2b, 0x73, 0xae, 0xf0, 0x85, 0x7d, 0x77, 0x81,
    0x1f, 0x35, 0x2c, 0x07, 0x3b, 0x61, 0x08, 0xd7, 0x2d, 0x98, 0x10, 0xa3, 0x09, 0x14, 0xdf, 0xf4};
const uint8_t initialVector[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// OpenSSL enciphering or deciphering the whole buffer in one update; an
// empty result when it fails.
std::vector<uint8_t> opensslRun(
    const EVP_CIPHER* mode, bool decrypt, std::vector<uint8_t>& out, sidebyside::Stopwatch& watch)
{
    const std::vector<uint8_t>& in = plainText();
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finished = 0;
    const bool done = context && EVP_CipherInit_ex(context.get(), mode, nullptr, key, initialVector, decrypt ? 0 : 1) == 1
        && EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1
        && EVP_CipherUpdate(context.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) == 1
        && EVP_CipherFinal_ex(context.get(), out.data() + written, &finished) == 1
        && static_cast<size_t>(written + finished) == in.size();
    context.reset();
    watch.stop();
    return done ? out : std::vector<uint8_t>();
}

// Ours over the buffer in calls of `piece` bytes; a piece of 0 runs the bare
// block cipher over every block in turn.
std::vector<uint8_t> oursRun(
    size_t keyLength, bool decrypt, size_t piece, std::vector<uint8_t>& out, sidebyside::Stopwatch& watch)
{
    const std::vector<uint8_t>& in = plainText();
    const RijndaelEncryption cipher(key, keyLength);
    if (piece == 0) {
        for (size_t offset = 0; offset < bufferSize; offset += Rijndael::BlockSize)
            cipher.processBlock(in.data() + offset, out.data() + offset);
    } else {
        CFBCipherStream stream(cipher, initialVector, 16);
        for (size_t offset = 0; offset < bufferSize; offset += piece) {
            const size_t count = std::min(piece, bufferSize - offset);
            if (decrypt)
                stream.decrypt(out.data() + offset, in.data() + offset, count);
            else
                stream.encrypt(out.data() + offset, in.data() + offset, count);
        }
    }
    watch.stop();
    return out;
}

struct CipherCase {
    const char* name;
    const EVP_CIPHER* (*mode)();
    size_t keyLength;
    bool decrypt;
    size_t piece;
    // Ours on its lookup tables even where the processor has AES
    // instructions.
    bool tables;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const CipherCase cases[] = {
        {"encrypt, AES-128", EVP_aes_128_cfb128, 16, false, bufferSize, false},
        {"decrypt, AES-128", EVP_aes_128_cfb128, 16, true, bufferSize, false},
        {"encrypt, AES-128, 64512-byte calls", EVP_aes_128_cfb128, 16, false, archivePiece, false},
        {"decrypt, AES-128, 64512-byte calls", EVP_aes_128_cfb128, 16, true, archivePiece, false},
        {"encrypt, AES-256", EVP_aes_256_cfb128, 32, false, bufferSize, false},
        {"decrypt, AES-256", EVP_aes_256_cfb128, 32, true, bufferSize, false},
        {"encrypt, AES-128, tables", EVP_aes_128_cfb128, 16, false, bufferSize, true},
        {"decrypt, AES-128, tables", EVP_aes_128_cfb128, 16, true, bufferSize, true},
        {"block encrypt (ECB), AES-128", EVP_aes_128_ecb, 16, false, 0, false},
    };
    sidebyside::Comparison comparison("AES-CFB (whole-block segment) over 8 MiB", "ours", "OpenSSL");
    std::vector<uint8_t> ours(bufferSize);
    std::vector<uint8_t> peer(bufferSize);
    for (const CipherCase& spec : cases) {
        Rijndael::allowProcessorInstructions(!spec.tables);
        comparison.run({spec.name, rounds, static_cast<double>(bufferSize >> 20)},
            [&](sidebyside::Stopwatch& watch) { return oursRun(spec.keyLength, spec.decrypt, spec.piece, ours, watch); },
            [&](sidebyside::Stopwatch& watch) { return opensslRun(spec.mode(), spec.decrypt, peer, watch); });
        Rijndael::allowProcessorInstructions(true);
    }
    comparison.print();
    return 0;
}
