// Writing and reading back 1000 streams totalling 200 MiB in one compound
// file, against the same bytes written and read as one plain file, side by
// side in one run. Both go through 64 KiB transfers, as the engine's file
// buffers do, and both end their writes on the medium (the compound file's
// final commit flushes, the plain file is synced), so the ratio shows what
// the sector chains, the directory and the FAT cost.
#include "platform/base/Utf.h"
#include "platform/storage/StorageApi.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t StreamCount = 1000;
constexpr size_t TotalBytes = size_t{200} << 20;
constexpr size_t Transfer = 64 * 1024;

// Random bytes that each stream takes a different window of.
const std::vector<char>& source()
{
    static const std::vector<char> bytes = [] {
        std::vector<char> made(TotalBytes / StreamCount + Transfer);
        uint64_t state = 88172645463325252ull;
        for (char& byte : made) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            byte = static_cast<char>(state);
        }
        return made;
    }();
    return bytes;
}

size_t streamSize(size_t index)
{
    size_t base = TotalBytes / StreamCount;
    return index + 1 < StreamCount ? base : TotalBytes - base * (StreamCount - 1);
}

const char* bytesOf(size_t index)
{
    return source().data() + (index * 4099) % Transfer;
}

std::filesystem::path scratchFolder()
{
    const char* folder = std::getenv("LUMORA_BENCH_DIR");
    return folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes and reads back the plain file; returns the bytes read.
uint64_t plainFile(const std::filesystem::path& path)
{
    int out = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    for (size_t index = 0; index < StreamCount; ++index) {
        const char* bytes = bytesOf(index);
        for (size_t done = 0, size = streamSize(index); done < size;) {
            size_t part = std::min(Transfer, size - done);
            if (write(out, bytes + done, part) != static_cast<ssize_t>(part))
                std::abort();
            done += part;
        }
    }
    fsync(out);
    close(out);
    uint64_t total = 0;
    std::vector<char> buffer(Transfer);
    int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t got; (got = read(in, buffer.data(), buffer.size())) > 0;)
        total += static_cast<uint64_t>(got);
    close(in);
    benchmark::DoNotOptimize(buffer.data());
    return total;
}

// Reads every stream back; with `check` compares it with what was written
// (0 on a difference). Returns the bytes read.
uint64_t readBack(const std::u16string& name, bool check)
{
    IStorage* root = nullptr;
    if (FAILED(StgOpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root)))
        std::abort();
    uint64_t total = 0;
    std::vector<char> buffer(Transfer);
    for (size_t index = 0; index < StreamCount; ++index) {
        std::u16string streamName = u"Stream " + FromUtf8(std::to_string(index));
        IStream* stream = nullptr;
        if (FAILED(root->OpenStream(streamName.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
            std::abort();
        size_t offset = 0;
        for (ULONG got = 0; SUCCEEDED(stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &got)) && got;) {
            if (check && (offset + got > streamSize(index) || std::memcmp(buffer.data(), bytesOf(index) + offset, got)))
                total = 0;
            offset += got;
            total += got;
        }
        if (check && offset != streamSize(index))
            total = 0;
        stream->Release();
    }
    root->Release();
    benchmark::DoNotOptimize(buffer.data());
    return total;
}

uint64_t compoundFile(const std::filesystem::path& path)
{
    const std::u16string name = FromUtf8(path.string());
    const DWORD childMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    IStorage* root = nullptr;
    if (FAILED(StgCreateDocfile(name.c_str(), childMode, 0, &root)))
        std::abort();
    for (size_t index = 0; index < StreamCount; ++index) {
        std::u16string streamName = u"Stream " + FromUtf8(std::to_string(index));
        IStream* stream = nullptr;
        if (FAILED(root->CreateStream(streamName.c_str(), childMode, 0, 0, &stream)))
            std::abort();
        const char* bytes = bytesOf(index);
        for (size_t done = 0, size = streamSize(index); done < size;) {
            auto part = static_cast<ULONG>(std::min(Transfer, size - done));
            if (FAILED(stream->Write(bytes + done, part, nullptr)))
                std::abort();
            done += part;
        }
        stream->Release();
    }
    root->Release();

    return readBack(name, false);
}

void CompoundFileAgainstPlainFile(benchmark::State& state)
{
    const std::filesystem::path plainPath = scratchFolder() / "lumora-bench-plain.bin";
    const std::filesystem::path compoundPath = scratchFolder() / "lumora-bench-compound.cfb";
    double plainSeconds = 0;
    double compoundSeconds = 0;
    for (auto _ : state) {
        // Dropping last round's files is not part of either side's time.
        std::filesystem::remove(plainPath);
        std::filesystem::remove(compoundPath);
        auto start = std::chrono::steady_clock::now();
        uint64_t plainSum = plainFile(plainPath);
        double plain = secondsSince(start);
        start = std::chrono::steady_clock::now();
        uint64_t compoundSum = compoundFile(compoundPath);
        double compound = secondsSince(start);
        if (compoundSum != TotalBytes || plainSum != TotalBytes ||
            readBack(FromUtf8(compoundPath.string()), true) != TotalBytes) {
            state.SkipWithError("the compound file read back other bytes");
            break;
        }
        plainSeconds += plain;
        compoundSeconds += compound;
        state.SetIterationTime(compound);
    }
    std::filesystem::remove(plainPath);
    std::filesystem::remove(compoundPath);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TotalBytes) * 2);
    state.counters["plain_s"] = plainSeconds / static_cast<double>(state.iterations());
    state.counters["compound_s"] = compoundSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = plainSeconds > 0 ? compoundSeconds / plainSeconds : 0;
}

// One stream of 300 MiB, written and read back in 64 KiB transfers.
void OneLargeStream(benchmark::State& state)
{
    const std::filesystem::path path = scratchFolder() / "lumora-bench-large.cfb";
    const std::u16string name = FromUtf8(path.string());
    const size_t size = size_t{300} << 20;
    const DWORD create = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    for (auto _ : state) {
        IStorage* root = nullptr;
        IStream* stream = nullptr;
        if (FAILED(StgCreateDocfile(name.c_str(), create, 0, &root)) ||
            FAILED(root->CreateStream(u"Large", create, 0, 0, &stream)))
            std::abort();
        for (size_t done = 0; done < size; done += Transfer) {
            if (FAILED(stream->Write(source().data() + (done / Transfer) % 7, static_cast<ULONG>(Transfer), nullptr)))
                std::abort();
        }
        stream->Release();
        root->Release();
        if (FAILED(StgOpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root)) ||
            FAILED(root->OpenStream(u"Large", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
            std::abort();
        std::vector<char> buffer(Transfer);
        size_t done = 0;
        for (ULONG got = 0; SUCCEEDED(stream->Read(buffer.data(), static_cast<ULONG>(Transfer), &got)) && got;
             done += got) {
            if (got != Transfer || std::memcmp(buffer.data(), source().data() + (done / Transfer) % 7, got) != 0) {
                state.SkipWithError("the large stream read back other bytes");
                break;
            }
        }
        stream->Release();
        root->Release();
        if (done != size) {
            state.SkipWithError("the large stream read back short");
            break;
        }
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size) * 2);
}

} // namespace

BENCHMARK(OneLargeStream)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(CompoundFileAgainstPlainFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
