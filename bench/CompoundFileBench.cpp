// Compound files against plain files, the sides in turn (SideBySide.h):
// 1000 streams totalling 200 MiB written into one compound file and read
// back, against the same bytes written and read back as one plain file; and
// one stream of 300 MiB against a plain file of it. Both sides go through
// 64 KiB transfers, as the engine's file buffers do, and both end their
// writes on the medium (the compound file's final commit flushes, the plain
// file is synced), so the ratio shows what the sector chains, the directory
// and the FAT cost. Each side hashes what it reads back, and a round whose
// two sides read back different bytes ends the run. The files are in
// LUMORA_BENCH_DIR when it is set, else in the temporary folder.
//
// compound_file_bench [ROUNDS]: 5 rounds by default.
#include "SideBySide.h"

#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/StorageApi.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr size_t Transfer = 64 * 1024;

// Random bytes that each stream takes a different window of.
const std::vector<char>& source()
{
    static const std::vector<char> bytes = [] {
        std::vector<char> made(4 * Transfer);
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

// The streams of a case: how many and how many bytes in all; the last one
// takes what the division leaves.
struct Layout {
    size_t streams;
    size_t totalBytes;

    size_t size(size_t index) const
    {
        const size_t base = totalBytes / streams;
        return index + 1 < streams ? base : totalBytes - base * (streams - 1);
    }
    // The bytes of stream `index` start at a window of the source of its
    // own; transfer `part` of it is taken from `part`'s window, so the
    // source needs to be no larger than a few transfers.
    const char* transfer(size_t index, size_t part) const
    {
        return source().data() + ((index * 4099 + part * 257) % (3 * Transfer));
    }
};

// What a side read back: its bytes and a hash of them in their order.
struct ReadBack {
    uint64_t bytes = 0;
    uint64_t hash = 0;

    void add(const char* data, size_t count)
    {
        bytes += count;
        for (size_t at = 0; at < count; at += sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, data + at, std::min(sizeof word, count - at));
            hash = (hash ^ word) * 0x100000001B3ull;
        }
    }
    bool operator==(const ReadBack&) const = default;
};

std::filesystem::path scratchFolder()
{
    const char* folder = std::getenv("LUMORA_BENCH_DIR");
    return folder ? std::filesystem::path(folder) : std::filesystem::temp_directory_path();
}

// A file of this run in the scratch folder, removed with this.
struct ScratchFile {
    std::filesystem::path path;

    explicit ScratchFile(const char* kind)
        : path(scratchFolder() / ("lumora-bench-" + std::string(kind) + "-" + std::to_string(getpid())))
    {
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
};

std::u16string streamName(size_t index)
{
    return u"Stream " + FromUtf8(std::to_string(index));
}

// Writes every stream one after the other into one plain file, syncs it
// and reads each stream back in its order, in the transfers a stream of the
// compound file is read in.
ReadBack plainFile(const Layout& layout, const std::filesystem::path& path, sidebyside::Stopwatch& watch)
{
    std::filesystem::remove(path);
    watch.restart();
    const int out = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (out < 0)
        std::abort();
    for (size_t index = 0; index < layout.streams; ++index) {
        for (size_t done = 0, part = 0, size = layout.size(index); done < size; ++part) {
            const size_t count = std::min(Transfer, size - done);
            if (write(out, layout.transfer(index, part), count) != static_cast<ssize_t>(count))
                std::abort();
            done += count;
        }
    }
    fsync(out);
    close(out);
    ReadBack back;
    std::vector<char> buffer(Transfer);
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    for (size_t index = 0; index < layout.streams; ++index) {
        for (size_t done = 0, size = layout.size(index); done < size;) {
            const ssize_t got = read(in, buffer.data(), std::min(Transfer, size - done));
            if (got <= 0)
                break;
            back.add(buffer.data(), static_cast<size_t>(got));
            done += static_cast<size_t>(got);
        }
    }
    close(in);
    return back;
}

// Writes every stream into a new compound file, commits it and reads each
// stream back in its order.
ReadBack compoundFile(const Layout& layout, const std::filesystem::path& path, sidebyside::Stopwatch& watch)
{
    std::filesystem::remove(path);
    watch.restart();
    const std::u16string name = FromUtf8(path.string());
    const DWORD childMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    ComPtr<IStorage> root;
    if (FAILED(StgCreateDocfile(name.c_str(), childMode, 0, root.out())))
        std::abort();
    for (size_t index = 0; index < layout.streams; ++index) {
        ComPtr<IStream> stream;
        if (FAILED(root->CreateStream(streamName(index).c_str(), childMode, 0, 0, stream.out())))
            std::abort();
        for (size_t done = 0, part = 0, size = layout.size(index); done < size; ++part) {
            const auto count = static_cast<ULONG>(std::min(Transfer, size - done));
            if (FAILED(stream->Write(layout.transfer(index, part), count, nullptr)))
                std::abort();
            done += count;
        }
    }

    if (FAILED(StgOpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.out())))
        std::abort();
    ReadBack back;
    std::vector<char> buffer(Transfer);
    for (size_t index = 0; index < layout.streams; ++index) {
        ComPtr<IStream> stream;
        if (FAILED(root->OpenStream(streamName(index).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out())))
            std::abort();
        for (ULONG got = 0; SUCCEEDED(stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &got)) && got;)
            back.add(buffer.data(), got);
    }
    return back;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // Static, so that the files go also when the harness ends the run.
    static const ScratchFile plain("plain");
    static const ScratchFile compound("compound");
    struct NamedLayout {
        const char* name;
        Layout layout;
    };
    const NamedLayout layouts[] = {
        {"1000 streams, 200 MiB", {1000, size_t{200} << 20}},
        {"one stream, 300 MiB", {1, size_t{300} << 20}},
    };
    sidebyside::Comparison comparison("compound file against plain file, written, synced and read back",
        "compound file", "plain file");
    for (const NamedLayout& named : layouts) {
        const Layout& layout = named.layout;
        comparison.run({named.name, rounds, static_cast<double>(layout.totalBytes >> 20)},
            [&](sidebyside::Stopwatch& watch) { return compoundFile(layout, compound.path, watch); },
            [&](sidebyside::Stopwatch& watch) { return plainFile(layout, plain.path, watch); });
    }
    comparison.print();
    return 0;
}
