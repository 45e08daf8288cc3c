// One open file's bytes copied into another: from any offset, as many as
// asked or up to the source's end, after what the destination holds,
// alike where the kernel copies file to file and where the bytes pass
// through the process (a destination opened for appending, a pipe).
#include "engines/exportlibs/FileCopy.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string bytesOfFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What copying into a pipe delivers, read on a thread of its own so that
// a copy larger than the pipe's buffer does not wait for ever.
std::string throughPipe(int from, uint64_t at, uint64_t count, int64_t& copied)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "no pipe";
    std::string read;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t got = 0; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            read.append(buffer, static_cast<size_t>(got));
    });
    copied = exportlibs::CopyFileBytes(from, at, count, ends[1]);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    return read;
}

TEST(FileCopyTest, TheBytesAskedForFollowWhatTheDestinationHolds)
{
    TemporaryFolder folder;
    std::string source(200003, '\0');
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>('a' + i * 7 % 26);
    const std::filesystem::path sourcePath = folder.path() / "source";
    std::ofstream(sourcePath, std::ios::binary) << source;
    const int from = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(from, 0);
    const std::string before = "held before\n";
    const struct {
        uint64_t at;
        uint64_t count;
    } cases[] = {{0, source.size()}, {0, 0}, {5, 70000}, {131072, UINT64_MAX}, {source.size() - 1, 10},
        {source.size(), 4}, {source.size() + 9, 4}};
    for (const auto& c : cases) {
        const size_t start = std::min<uint64_t>(c.at, source.size());
        const std::string expected = source.substr(start, std::min<uint64_t>(c.count, source.size() - start));
        const std::string label = std::to_string(c.at) + " " + std::to_string(c.count);
        for (const int flags : {O_WRONLY, O_WRONLY | O_APPEND}) {
            const std::filesystem::path path = folder.path() / "copy";
            const int to = ::open(path.c_str(), flags | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(to, 0);
            ASSERT_EQ(::write(to, before.data(), before.size()), static_cast<ssize_t>(before.size()));
            EXPECT_EQ(exportlibs::CopyFileBytes(from, c.at, c.count, to), static_cast<int64_t>(expected.size()))
                << label << " flags " << flags;
            ::close(to);
            EXPECT_EQ(bytesOfFile(path), before + expected) << label << " flags " << flags;
        }
        int64_t copied = 0;
        EXPECT_EQ(throughPipe(from, c.at, c.count, copied), expected) << label;
        EXPECT_EQ(copied, static_cast<int64_t>(expected.size())) << label;
    }
    // A destination that takes nothing, and a source that cannot be read.
    const int readOnly = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(exportlibs::CopyFileBytes(from, 0, 10, readOnly), -1);
    ::close(readOnly);
    const int writeOnly = ::open((folder.path() / "other").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(exportlibs::CopyFileBytes(writeOnly, 0, 10, writeOnly), -1);
    ::close(writeOnly);
    ::close(from);
}

} // namespace
