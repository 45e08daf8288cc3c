// An output item kept in a scratch file: pieces written one after the
// other, over each other, past the end and in one large write read back as
// the same bytes a vector would hold; the file leaves no trace in the
// temporary folder, and emptying the item starts it again. Its copy goes
// after what the destination already holds, the whole item every time. An
// item whose scratch file is given a name leaves there what a copy would,
// and writing or emptying the item afterwards leaves that file as it was.
#include "export/ExportItemSpool.h"
#include "tests/support/PrivateTempFolder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Piece {
    uint64_t at;
    std::string bytes;
};

// What writing `pieces` in order at their places leaves in a plain vector.
std::vector<uint8_t> expectedOf(const std::vector<Piece>& pieces)
{
    std::vector<uint8_t> all;
    for (const Piece& piece : pieces) {
        if (all.size() < piece.at + piece.bytes.size())
            all.resize(piece.at + piece.bytes.size());
        std::copy(piece.bytes.begin(), piece.bytes.end(), all.begin() + static_cast<ptrdiff_t>(piece.at));
    }
    return all;
}

struct PiecesCase {
    const char* name;
    std::vector<Piece> pieces;
};

// Pieces held back, written out, over each other, past the end and large.
std::vector<PiecesCase> piecesCases()
{
    const std::string large(200000, 'L');
    return {
        {"one after the other", {{0, "hello"}, {5, " "}, {6, "world"}}},
        {"over what was held back", {{0, "hello"}, {1, "EY"}, {7, "x"}}},
        {"past the end, the gap zeros", {{10, "tail"}}},
        {"back over what was written out", {{0, large}, {3, "abc"}, {large.size(), "end"}}},
        {"small pieces up to a large one", {{0, "ab"}, {2, large}, {2 + large.size(), "cd"}}},
    };
}

bool writePieces(ExportItemSpool& spool, const std::vector<Piece>& pieces)
{
    return std::all_of(pieces.begin(), pieces.end(), [&](const Piece& piece) {
        return spool.write(piece.at, reinterpret_cast<const uint8_t*>(piece.bytes.data()), piece.bytes.size());
    });
}

TEST(ExportItemSpoolTest, PiecesReadBackAsWrittenWhereverTheyGo)
{
    TemporaryFolder folder;
    ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
    for (const PiecesCase& c : piecesCases()) {
        ExportItemSpool spool;
        ASSERT_TRUE(writePieces(spool, c.pieces)) << c.name;
        const std::vector<uint8_t> expected = expectedOf(c.pieces);
        EXPECT_EQ(spool.size(), expected.size()) << c.name;
        EXPECT_EQ(spool.bytes(), expected) << c.name;
        const std::string copy = (folder.path() / "copy").string();
        const int file = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        EXPECT_TRUE(spool.copyTo(file)) << c.name;
        ::close(file);
        std::ifstream in(copy, std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), expected)
            << c.name;
        std::filesystem::remove(copy);
        EXPECT_TRUE(entriesLeftIn(folder.path()).empty()) << c.name;
    }
}

TEST(ExportItemSpoolTest, AnEmptiedItemStartsAgain)
{
    TemporaryFolder folder;
    ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
    ExportItemSpool spool;
    EXPECT_EQ(spool.size(), 0u);
    EXPECT_TRUE(spool.bytes().empty());
    const uint8_t first[] = {'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'};
    ASSERT_TRUE(spool.write(0, first, sizeof first));
    ASSERT_TRUE(spool.clear());
    EXPECT_EQ(spool.size(), 0u);
    const uint8_t second[] = {'n', 'e', 'w'};
    ASSERT_TRUE(spool.write(0, second, sizeof second));
    EXPECT_EQ(spool.bytes(), std::vector<uint8_t>(second, second + sizeof second));
}

std::vector<uint8_t> bytesOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ExportItemSpoolTest, ACopyFollowsWhatItsDestinationHolds)
{
    TemporaryFolder folder;
    ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
    // Past the buffer's piece, with a gap of zeros and bytes written over.
    std::string large(300001, 'x');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + i % 26);
    ExportItemSpool spool;
    ASSERT_TRUE(spool.write(0, reinterpret_cast<const uint8_t*>(large.data()), large.size()));
    ASSERT_TRUE(spool.write(5, reinterpret_cast<const uint8_t*>("OVER"), 4));
    ASSERT_TRUE(spool.write(large.size() + 7, reinterpret_cast<const uint8_t*>("end"), 3));
    const std::vector<uint8_t> item = expectedOf({{0, large}, {5, "OVER"}, {large.size() + 7, "end"}});
    const std::string before = "already there\n";
    const std::string path = (folder.path() / "copy").string();
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, before.data(), before.size()), static_cast<ssize_t>(before.size()));
    EXPECT_TRUE(spool.copyTo(file));
    EXPECT_TRUE(spool.copyTo(file));
    ::close(file);
    std::vector<uint8_t> expected(before.begin(), before.end());
    expected.insert(expected.end(), item.begin(), item.end());
    expected.insert(expected.end(), item.begin(), item.end());
    EXPECT_EQ(bytesOfFile(path), expected);
}

// The names in `folder`'s scratch folder, as entriesLeftIn gives them.
std::vector<std::string> leftAs(const std::filesystem::path& folder, std::vector<std::string> paths)
{
    for (std::string& path : paths)
        path = std::filesystem::relative(path, folder).string();
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(ExportItemSpoolTest, AnItemNamedAsAFileLeavesWhatACopyWould)
{
    TemporaryFolder folder;
    ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
    const std::string more = "more";
    for (const PiecesCase& c : piecesCases()) {
        const std::string pattern = (scratchTempFolderIn(folder.path()) / "placedXXXXXX").string();
        std::string first = pattern;
        std::string second = pattern;
        std::vector<Piece> after = c.pieces;
        after.push_back({1, more});
        {
            ExportItemSpool spool;
            ASSERT_TRUE(writePieces(spool, c.pieces)) << c.name;
            ASSERT_TRUE(spool.nameAs(first)) << c.name;
            EXPECT_EQ(first.substr(0, first.size() - 6), pattern.substr(0, pattern.size() - 6)) << c.name;
            EXPECT_NE(first, pattern) << c.name;
            EXPECT_EQ(bytesOfFile(first), expectedOf(c.pieces)) << c.name;
            EXPECT_EQ(entriesLeftIn(folder.path()), leftAs(folder.path(), {first})) << c.name;
            // The item goes on from where it was; the named file does not.
            ASSERT_TRUE(spool.write(1, reinterpret_cast<const uint8_t*>(more.data()), more.size())) << c.name;
            EXPECT_EQ(spool.bytes(), expectedOf(after)) << c.name;
            EXPECT_EQ(bytesOfFile(first), expectedOf(c.pieces)) << c.name;
            ASSERT_TRUE(spool.nameAs(second)) << c.name;
            EXPECT_NE(second, first) << c.name;
            EXPECT_EQ(bytesOfFile(second), expectedOf(after)) << c.name;
            ASSERT_TRUE(spool.clear()) << c.name;
            EXPECT_TRUE(spool.bytes().empty()) << c.name;
        }
        EXPECT_EQ(bytesOfFile(first), expectedOf(c.pieces)) << c.name;
        EXPECT_EQ(bytesOfFile(second), expectedOf(after)) << c.name;
        EXPECT_EQ(entriesLeftIn(folder.path()), leftAs(folder.path(), {first, second})) << c.name;
        std::filesystem::remove(first);
        std::filesystem::remove(second);
    }
}

TEST(ExportItemSpoolTest, AnItemIsNamedOnlyWhenWrittenAndAfterAPattern)
{
    TemporaryFolder folder;
    ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
    const std::string pattern = (folder.path() / "keptXXXXXX").string();
    ExportItemSpool spool;
    std::string path = pattern;
    EXPECT_FALSE(spool.nameAs(path));
    EXPECT_EQ(path, pattern);
    ASSERT_TRUE(spool.write(0, reinterpret_cast<const uint8_t*>("kept"), 4));
    for (const char* bad : {"kept", "keptXXXXX", "keptXXXXXX.csv"}) {
        path = (folder.path() / bad).string();
        EXPECT_FALSE(spool.nameAs(path)) << bad;
        EXPECT_EQ(path, (folder.path() / bad).string()) << bad;
    }
    EXPECT_TRUE(entriesLeftIn(folder.path()).empty());
}

} // namespace
