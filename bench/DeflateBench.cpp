// Deflate and inflate of 64 MiB of report-like text through CSZCompressor
// and CSZFileBufferCompressor. Every round of a case first runs zlib called
// directly at level 3 (compress2, uncompress) on the same bytes, so that
// both sides meet the same load of the machine; when the run ends the best
// MiB/s of each side is printed with the ratio of their times. Inflating
// runs more rounds, being short and so more easily disturbed.
#include "foundation/files/CSMemFile.h"
#include "foundation/codecs/CSZCompressor.h"
#include "foundation/codecs/CSZFileBufferCompressor.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t plainSize = size_t{64} << 20;
constexpr uint32_t fileGrowth = 16u << 20;

const uint8_t key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f,
    0x3c};
const uint8_t initialVector[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Lines of a printed report: repeated words and changing numbers.
const std::vector<uint8_t>& plainText()
{
    static const std::vector<uint8_t> plain = [] {
        static const char* const regions[] = {"North", "South", "East", "West", "Central"};
        std::vector<uint8_t> bytes;
        bytes.reserve(plainSize + 128);
        uint32_t state = 12345;
        for (uint32_t line = 0; bytes.size() < plainSize; ++line) {
            state = state * 1103515245 + 12345;
            char text[128];
            const int length = std::snprintf(text, sizeof text,
                "%06u  Customer %05u  %-8s  Order %07u  Amount %9.2f\r\n", line, (state >> 8) % 5000,
                regions[(state >> 20) % 5], line * 7 + 1000, ((state >> 4) % 100000) / 100.0);
            bytes.insert(bytes.end(), text, text + length);
        }
        bytes.resize(plainSize);
        return bytes;
    }();
    return plain;
}

const std::vector<uint8_t>& zlibCompressed()
{
    static const std::vector<uint8_t> compressed = [] {
        const std::vector<uint8_t>& plain = plainText();
        std::vector<uint8_t> out(compressBound(static_cast<uLong>(plain.size())));
        uLongf length = static_cast<uLongf>(out.size());
        compress2(out.data(), &length, plain.data(), static_cast<uLong>(plain.size()), 3);
        out.resize(length);
        return out;
    }();
    return compressed;
}

std::unique_ptr<CSMemFile> fileWith(const std::vector<uint8_t>& bytes)
{
    auto file = std::make_unique<CSMemFile>(fileGrowth);
    if (file->write(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0 || file->seekToBegin() != 0)
        std::fprintf(stderr, "could not fill a memory file\n");
    return file;
}

// An empty destination over `room`, so that neither side of a comparison
// pays for growing its output.
void emptyOver(CSMemFile& file, std::vector<uint8_t>& room)
{
    if (file.attach(room.data(), static_cast<UINT>(room.size()), 0) != 0 || file.setLength(0) != 0
        || file.seekToBegin() != 0)
        std::fprintf(stderr, "could not prepare a destination\n");
}

// The compressed body enciphered as the engine stores it.
const std::vector<uint8_t>& enciphered()
{
    static const std::vector<uint8_t> body = [] {
        const std::vector<uint8_t>& plain = plainText();
        auto source = fileWith(plain);
        CSMemFile destination(fileGrowth);
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        if (compressor.compress(source.get(), 0, static_cast<uint32_t>(plain.size()), &destination, size, nullptr, key,
                initialVector, true) != 0)
            std::fprintf(stderr, "enciphered compression failed\n");
        return std::vector<uint8_t>(destination.data(), destination.data() + destination.getLength());
    }();
    return body;
}

using Clock = std::chrono::steady_clock;

double mibPerSecond(Clock::duration elapsed)
{
    const double seconds = std::chrono::duration<double>(elapsed).count();
    return seconds > 0 ? static_cast<double>(plainSize) / (1 << 20) / seconds : 0;
}

// The best MiB/s (of uncompressed bytes) of each case and of zlib in the
// same rounds, printed at exit in the order the cases first ran.
struct Throughputs {
    struct Best {
        double ours = 0;
        double zlib = 0;
    };
    std::vector<std::string> order;
    std::map<std::string, Best> best;

    void record(const std::string& name, Clock::duration ours, Clock::duration zlib)
    {
        if (!best.count(name))
            order.push_back(name);
        Best& slot = best[name];
        slot.ours = std::max(slot.ours, mibPerSecond(ours));
        slot.zlib = std::max(slot.zlib, mibPerSecond(zlib));
    }

    ~Throughputs()
    {
        std::printf("\nDeflate throughput over %zu MiB of report-like text (compressed to %zu bytes):\n",
            plainSize >> 20, zlibCompressed().size());
        std::printf("  %-40s %12s %12s %s\n", "case", "ours", "zlib", "time ratio ours / zlib");
        for (const std::string& name : order) {
            const Best& slot = best[name];
            std::printf("  %-40s %6.1f MiB/s %6.1f MiB/s %.2fx\n", name.c_str(), slot.ours, slot.zlib,
                slot.ours > 0 ? slot.zlib / slot.ours : 0.0);
        }
    }
};

Throughputs throughputs;

// zlib deflating the plain text in one call, level 3.
Clock::duration zlibDeflate(std::vector<uint8_t>& room)
{
    const std::vector<uint8_t>& plain = plainText();
    const auto start = Clock::now();
    uLongf length = static_cast<uLongf>(room.size());
    if (compress2(room.data(), &length, plain.data(), static_cast<uLong>(plain.size()), 3) != Z_OK)
        std::fprintf(stderr, "compress2 failed\n");
    benchmark::DoNotOptimize(room.data());
    return Clock::now() - start;
}

// zlib inflating the compressed text in one call.
Clock::duration zlibInflate(std::vector<uint8_t>& room)
{
    const std::vector<uint8_t>& compressed = zlibCompressed();
    const auto start = Clock::now();
    uLongf length = static_cast<uLongf>(room.size());
    if (uncompress(room.data(), &length, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK)
        std::fprintf(stderr, "uncompress failed\n");
    benchmark::DoNotOptimize(room.data());
    return Clock::now() - start;
}

void runCompress(benchmark::State& state, const char* name, bool encipher)
{
    const std::vector<uint8_t>& plain = plainText();
    auto source = fileWith(plain);
    std::vector<uint8_t> room(compressBound(static_cast<uLong>(plain.size())));
    std::vector<uint8_t> peerRoom(room.size());
    for (auto _ : state) {
        const Clock::duration peer = zlibDeflate(peerRoom);
        CSMemFile destination;
        emptyOver(destination, room);
        uint32_t position = 0;
        if (source->seek(0, CSFileBase::begin, position) != 0)
            state.SkipWithError("seek failed");
        const auto start = Clock::now();
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        if (compressor.compress(source.get(), 0, static_cast<uint32_t>(plain.size()), &destination, size, nullptr, key,
                initialVector, encipher) != 0)
            state.SkipWithError("compress failed");
        const Clock::duration ours = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        throughputs.record(name, ours, peer);
    }
}

void BM_Compress(benchmark::State& state)
{
    runCompress(state, "CSZCompressor compress", false);
}

void BM_CompressEnciphered(benchmark::State& state)
{
    runCompress(state, "CSZCompressor compress + CFB", true);
}

void BM_CompressInto(benchmark::State& state)
{
    auto temporary = fileWith(plainText());
    std::vector<uint8_t> room(compressBound(static_cast<uLong>(plainSize)));
    std::vector<uint8_t> peerRoom(room.size());
    for (auto _ : state) {
        const Clock::duration peer = zlibDeflate(peerRoom);
        CSMemFile destination;
        emptyOver(destination, room);
        const auto start = Clock::now();
        CSZFileBufferCompressor compressor(temporary.get(), &destination);
        uint32_t size = 0;
        if (compressor.compressInto(size, false, nullptr, nullptr) != 0)
            state.SkipWithError("compressInto failed");
        const Clock::duration ours = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        throughputs.record("CSZFileBufferCompressor compressInto", ours, peer);
    }
}

void runDecompress(benchmark::State& state, const char* name, bool decipher)
{
    const std::vector<uint8_t>& body = decipher ? enciphered() : zlibCompressed();
    auto source = fileWith(body);
    std::vector<uint8_t> room(plainSize);
    std::vector<uint8_t> peerRoom(plainSize);
    for (auto _ : state) {
        const Clock::duration peer = zlibInflate(peerRoom);
        CSMemFile destination;
        emptyOver(destination, room);
        const auto start = Clock::now();
        CSZCompressor compressor(nullptr, 0);
        uint32_t size = 0;
        if (compressor.decompress(source.get(), 0, static_cast<uint32_t>(body.size()), &destination, size, false, 0,
                decipher, key, initialVector) != 0
            || size != plainSize)
            state.SkipWithError("decompress failed");
        const Clock::duration ours = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        throughputs.record(name, ours, peer);
    }
}

void BM_Decompress(benchmark::State& state)
{
    runDecompress(state, "CSZCompressor decompress", false);
}

void BM_DecompressDeciphered(benchmark::State& state)
{
    runDecompress(state, "CSZCompressor decompress + CFB", true);
}

void BM_FileBufferRead(benchmark::State& state)
{
    auto source = fileWith(zlibCompressed());
    std::vector<uint8_t> room(plainSize);
    std::vector<uint8_t> peerRoom(plainSize);
    for (auto _ : state) {
        const Clock::duration peer = zlibInflate(peerRoom);
        const auto start = Clock::now();
        CSZFileBufferCompressor reader(source.get(), uint32_t{0});
        uint32_t got = 0;
        if (reader.openForReading() != 0 || reader.read(room.data(), static_cast<uint32_t>(room.size()), got) != 0
            || got != plainSize)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(room.data());
        const Clock::duration ours = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(ours).count());
        throughputs.record("CSZFileBufferCompressor read", ours, peer);
    }
}

BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_CompressEnciphered)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_CompressInto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_DecompressDeciphered)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);
BENCHMARK(BM_FileBufferRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

} // namespace
