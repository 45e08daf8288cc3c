// AES-CFB over a 64 MiB buffer, enciphered and deciphered in one call and in
// pieces of the size the record archive writes, with the bare block cipher
// beside it for scale. The MiB/s of each case are printed when the run ends.
#include "foundation/codecs/CFBCipherStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t bufferSize = size_t{64} << 20;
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

// The best MiB/s of each case, printed at exit.
struct Throughputs {
    std::map<std::string, double> best;

    void record(const std::string& name, std::chrono::steady_clock::duration elapsed)
    {
        const double seconds = std::chrono::duration<double>(elapsed).count();
        if (seconds <= 0)
            return;
        const double mibPerSecond = static_cast<double>(bufferSize) / (1 << 20) / seconds;
        double& slot = best[name];
        if (mibPerSecond > slot)
            slot = mibPerSecond;
    }

    ~Throughputs()
    {
        std::printf("\nAES-CFB throughput over %zu MiB:\n", bufferSize >> 20);
        for (const auto& [name, mibPerSecond] : best)
            std::printf("  %-28s %8.1f MiB/s\n", name.c_str(), mibPerSecond);
    }
};

Throughputs throughputs;

void runCfb(benchmark::State& state, const std::string& name, size_t keyLength, bool decrypt, size_t piece)
{
    const std::vector<uint8_t>& plain = plainText();
    std::vector<uint8_t> out(bufferSize);
    RijndaelEncryption cipher(key, keyLength);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CFBCipherStream stream(cipher, initialVector, 16);
        for (size_t offset = 0; offset < bufferSize; offset += piece) {
            const size_t count = std::min(piece, bufferSize - offset);
            if (decrypt)
                stream.decrypt(out.data() + offset, plain.data() + offset, count);
            else
                stream.encrypt(out.data() + offset, plain.data() + offset, count);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        throughputs.record(name, std::chrono::steady_clock::now() - start);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bufferSize));
}

void BM_CfbEncrypt128(benchmark::State& state)
{
    runCfb(state, "CFB128 encrypt, AES-128", 16, false, bufferSize);
}
void BM_CfbDecrypt128(benchmark::State& state)
{
    runCfb(state, "CFB128 decrypt, AES-128", 16, true, bufferSize);
}
void BM_CfbEncrypt256(benchmark::State& state)
{
    runCfb(state, "CFB128 encrypt, AES-256", 32, false, bufferSize);
}
void BM_CfbEncrypt128Pieces(benchmark::State& state)
{
    runCfb(state, "CFB128 encrypt, 64512-byte", 16, false, archivePiece);
}

void BM_BlockEncrypt128(benchmark::State& state)
{
    const std::vector<uint8_t>& plain = plainText();
    std::vector<uint8_t> out(bufferSize);
    RijndaelEncryption cipher(key, 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t offset = 0; offset < bufferSize; offset += Rijndael::BlockSize)
            cipher.processBlock(plain.data() + offset, out.data() + offset);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        throughputs.record("block encrypt, AES-128", std::chrono::steady_clock::now() - start);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bufferSize));
}

BENCHMARK(BM_CfbEncrypt128)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_CfbDecrypt128)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_CfbEncrypt256)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_CfbEncrypt128Pieces)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_BlockEncrypt128)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
