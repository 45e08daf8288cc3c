// AES-CFB with a whole-block segment, as the record archive enciphers, over
// an 8 MiB buffer: ours against OpenSSL's EVP aes-*-cfb128 on the same bytes,
// ours also on its lookup tables, and the bare block cipher against OpenSSL's
// ECB for scale.
// Every round of a case first runs OpenSSL and then ours, so that both meet
// the same load of the machine; when the run ends the best MiB/s of each
// side is printed with the ratio of their times.
#include "foundation/codecs/CFBCipherStream.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t bufferSize = size_t{8} << 20;
constexpr size_t archivePiece = 64512;

using Clock = std::chrono::steady_clock;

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

double mibPerSecond(Clock::duration elapsed)
{
    const double seconds = std::chrono::duration<double>(elapsed).count();
    return seconds > 0 ? static_cast<double>(bufferSize) / (1 << 20) / seconds : 0;
}

// The best MiB/s of each case and of OpenSSL in the same rounds, printed at
// exit in the order the cases first ran.
struct Throughputs {
    struct Best {
        double ours = 0;
        double openssl = 0;
    };
    std::vector<std::string> order;
    std::map<std::string, Best> best;

    void record(const std::string& name, Clock::duration ours, Clock::duration openssl)
    {
        if (!best.count(name))
            order.push_back(name);
        Best& slot = best[name];
        slot.ours = std::max(slot.ours, mibPerSecond(ours));
        slot.openssl = std::max(slot.openssl, mibPerSecond(openssl));
    }

    ~Throughputs()
    {
        std::printf("\nAES-CFB (whole-block segment) throughput over %zu MiB:\n", bufferSize >> 20);
        std::printf("  %-36s %14s %14s %s\n", "case", "ours", "OpenSSL", "time ratio ours / OpenSSL");
        for (const std::string& name : order) {
            const Best& slot = best[name];
            std::printf("  %-36s %8.1f MiB/s %8.1f MiB/s %.2fx\n", name.c_str(), slot.ours, slot.openssl,
                slot.ours > 0 ? slot.openssl / slot.ours : 0.0);
        }
    }
};

Throughputs throughputs;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// OpenSSL enciphering or deciphering the whole buffer in one update.
Clock::duration opensslRun(const EVP_CIPHER* mode, bool decrypt, std::vector<uint8_t>& out)
{
    const std::vector<uint8_t>& in = plainText();
    const auto start = Clock::now();
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    int written = 0;
    int finished = 0;
    if (!context || EVP_CipherInit_ex(context.get(), mode, nullptr, key, initialVector, decrypt ? 0 : 1) != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1
        || EVP_CipherUpdate(context.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1
        || EVP_CipherFinal_ex(context.get(), out.data() + written, &finished) != 1
        || static_cast<size_t>(written + finished) != in.size())
        std::fprintf(stderr, "OpenSSL could not run the cipher\n");
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    return Clock::now() - start;
}

// Ours over the buffer in calls of `piece` bytes; a piece of 0 runs the bare
// block cipher over every block in turn.
Clock::duration oursRun(size_t keyLength, bool decrypt, size_t piece, std::vector<uint8_t>& out)
{
    const std::vector<uint8_t>& in = plainText();
    const auto start = Clock::now();
    const RijndaelEncryption cipher(key, keyLength);
    if (piece == 0) {
        for (size_t offset = 0; offset < bufferSize; offset += Rijndael::BlockSize)
            cipher.processBlock(in.data() + offset, out.data() + offset);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        return Clock::now() - start;
    }
    CFBCipherStream stream(cipher, initialVector, 16);
    for (size_t offset = 0; offset < bufferSize; offset += piece) {
        const size_t count = std::min(piece, bufferSize - offset);
        if (decrypt)
            stream.decrypt(out.data() + offset, in.data() + offset, count);
        else
            stream.encrypt(out.data() + offset, in.data() + offset, count);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    return Clock::now() - start;
}

// With `tables` our side runs on the lookup tables even where the processor
// has AES instructions.
void runCase(benchmark::State& state, const std::string& name, const EVP_CIPHER* mode, size_t keyLength, bool decrypt,
    size_t piece, bool tables = false)
{
    Rijndael::allowProcessorInstructions(!tables);
    std::vector<uint8_t> out(bufferSize);
    std::vector<uint8_t> peerOut(bufferSize);
    for (auto _ : state) {
        const Clock::duration peer = opensslRun(mode, decrypt, peerOut);
        const Clock::duration ours = oursRun(keyLength, decrypt, piece, out);
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        throughputs.record(name, ours, peer);
    }
    Rijndael::allowProcessorInstructions(true);
    if (out != peerOut)
        state.SkipWithError("our output differs from OpenSSL's");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bufferSize));
}

void runCfb(
    benchmark::State& state, const std::string& name, size_t keyLength, bool decrypt, size_t piece, bool tables = false)
{
    runCase(state, name, keyLength == 32 ? EVP_aes_256_cfb128() : EVP_aes_128_cfb128(), keyLength, decrypt, piece,
        tables);
}

void BM_CfbEncrypt128(benchmark::State& state)
{
    runCfb(state, "encrypt, AES-128", 16, false, bufferSize);
}
void BM_CfbDecrypt128(benchmark::State& state)
{
    runCfb(state, "decrypt, AES-128", 16, true, bufferSize);
}
void BM_CfbEncrypt128Pieces(benchmark::State& state)
{
    runCfb(state, "encrypt, AES-128, 64512-byte calls", 16, false, archivePiece);
}
void BM_CfbDecrypt128Pieces(benchmark::State& state)
{
    runCfb(state, "decrypt, AES-128, 64512-byte calls", 16, true, archivePiece);
}
void BM_CfbEncrypt256(benchmark::State& state)
{
    runCfb(state, "encrypt, AES-256", 32, false, bufferSize);
}
void BM_CfbDecrypt256(benchmark::State& state)
{
    runCfb(state, "decrypt, AES-256", 32, true, bufferSize);
}
void BM_CfbEncrypt128Tables(benchmark::State& state)
{
    runCfb(state, "encrypt, AES-128, tables", 16, false, bufferSize, true);
}
void BM_CfbDecrypt128Tables(benchmark::State& state)
{
    runCfb(state, "decrypt, AES-128, tables", 16, true, bufferSize, true);
}

void BM_BlockEncrypt128(benchmark::State& state)
{
    runCase(state, "block encrypt (ECB), AES-128", EVP_aes_128_ecb(), 16, false, 0);
}

BENCHMARK(BM_CfbEncrypt128)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CfbDecrypt128)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CfbEncrypt128Pieces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CfbDecrypt128Pieces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CfbEncrypt256)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CfbDecrypt256)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CfbEncrypt128Tables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CfbDecrypt128Tables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BlockEncrypt128)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
