#pragma once
// The bytes of one open file copied into another, as the engine delivers
// an output item and the disk destination its file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace exportlibs {

// Up to `count` bytes of `from` from offset `at` on, written to `to` from
// its own position on: how many, fewer only where `from` ends first; -1
// for a failed read or write. The kernel copies file to file without the
// bytes passing through the process; where it cannot (a pipe, a file
// opened for appending, another file system on an older kernel) the rest
// goes through a buffer.
inline int64_t CopyFileBytes(int from, uint64_t at, uint64_t count, int to)
{
    constexpr size_t Piece = 1 << 16;
    uint64_t done = 0;
    while (done < count) {
        auto offset = static_cast<off_t>(at + done);
        const size_t want = static_cast<size_t>(std::min<uint64_t>(count - done, 1u << 30));
        const ssize_t copied = ::copy_file_range(from, &offset, to, nullptr, want, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied == 0)
            return static_cast<int64_t>(done);
        if (copied < 0)
            break;
        done += static_cast<uint64_t>(copied);
    }
    std::vector<uint8_t> piece(done < count ? Piece : 0);
    while (done < count) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(Piece, count - done));
        const ssize_t got = ::pread(from, piece.data(), want, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        for (size_t put = 0; put < static_cast<size_t>(got);) {
            const ssize_t wrote = ::write(to, piece.data() + put, static_cast<size_t>(got) - put);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return -1;
            put += static_cast<size_t>(wrote);
        }
        done += static_cast<uint64_t>(got);
    }
    return static_cast<int64_t>(done);
}

} // namespace exportlibs
