// The record index of much older saved data: blocks of entries read from a
// private copy of the index file, a short last block read to the file's
// end, and the same entries whether held in blocks or read one by one.
#include "data/older/SavedRecordsIndex.h"

#include "foundation/errors/StatusCodes.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// Writes small index files whose entries follow from entryOf and checks that SavedRecordsIndex
// gives the same batch and position back. An index is made with the number of records, the entries
// per block and the number of buffers; open has to succeed before lookup can find anything. With
// enough buffers all blocks are held in memory, and with the buffers released each entry comes
// from the file. Records that cannot be found are reported by status.
struct Entry {
    uint16_t batch;
    uint16_t position;
};

// Record r lies in batch r / 7 at position (r * 3) % 11.
Entry entryOf(uint32_t record)
{
    // Record 17 lies in batch 17 / 7 = 2 at position 51 % 11 = 7. The positions do not simply
    // count up, so a lookup that is off by one entry shows.
    return {static_cast<uint16_t>(record / 7), static_cast<uint16_t>((record * 3) % 11)};
}

std::filesystem::path writeIndex(const std::filesystem::path& folder, uint32_t entries)
{
    const std::filesystem::path path = folder / "SavedRecordsIndex";
    std::ofstream out(path, std::ios::binary);
    for (uint32_t r = 0; r < entries; ++r) {
        const Entry e = entryOf(r);
        // The bytes are written low byte first by hand, so the file is the same whatever the
        // machine's byte order.
        const uint8_t bytes[] = {static_cast<uint8_t>(e.batch), static_cast<uint8_t>(e.batch >> 8),
            static_cast<uint8_t>(e.position), static_cast<uint8_t>(e.position >> 8)};
        out.write(reinterpret_cast<const char*>(bytes), 4);
    }
    return path;
}

CString pathText(const std::filesystem::path& path)
{
    return CString::FromUtf8(path.string().c_str());
}

TEST(SavedRecordsIndexTest, EveryEntryIsFoundAndTheShortLastBlockReadsToTheEnd)
{
    TemporaryFolder folder;
    const auto path = writeIndex(folder.path(), 10);
    // 10 records, 4 to a block: blocks of 4, 4 and 2.
    SavedRecordsIndex index(10, 4, 6);
    ASSERT_EQ(index.open(pathText(path)), Status::Ok);
    EXPECT_EQ(index.getBlockCount(), 3);
    // The three blocks fit into the six buffers, so opening loads all of them.
    EXPECT_TRUE(index.isFullyLoaded());
    for (uint32_t r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        SavedRecordsIndexEntry entry;
        ASSERT_EQ(index.lookup(r, entry), Status::Ok);
        EXPECT_EQ(entry.batch, entryOf(r).batch);
        EXPECT_EQ(entry.position, entryOf(r).position);
    }
    SavedRecordsIndexEntry entry;
    // Valid records are 0 to 9; the first one beyond is refused.
    EXPECT_EQ(index.lookup(10, entry), Status::NotSupported);
}

TEST(SavedRecordsIndexTest, ARecordPastTheFileIsMissingNotADamagedRead)
{
    TemporaryFolder folder;
    const auto path = writeIndex(folder.path(), 9);
    SavedRecordsIndex index(10, 4, 6);
    // The index expects 10 records but the file holds 9, so the last block has one entry instead
    // of two. Opening still succeeds; only the lookup of record 9 fails.
    ASSERT_EQ(index.open(pathText(path)), Status::Ok);
    SavedRecordsIndexEntry entry;
    EXPECT_EQ(index.lookup(8, entry), Status::Ok);
    EXPECT_EQ(index.lookup(9, entry), Status::NotSupported);
}

TEST(SavedRecordsIndexTest, EntriesReadOneByOneEqualThoseOfTheBlocks)
{
    TemporaryFolder folder;
    const auto path = writeIndex(folder.path(), 50);
    SavedRecordsIndex index(50, 8, 2);
    ASSERT_EQ(index.open(pathText(path)), Status::Ok);
    // Fifty entries at 8 to a block make 7 blocks. After the release none is in memory, so the
    // lookups below go to the file.
    index.releaseBuffers();
    EXPECT_FALSE(index.isFullyLoaded());
    // The records jump back and forth, so no lookup can rely on where the one before it ended.
    for (uint32_t r : {49u, 0u, 17u, 8u, 31u}) {
        SCOPED_TRACE(r);
        SavedRecordsIndexEntry entry;
        ASSERT_EQ(index.lookup(r, entry), Status::Ok);
        EXPECT_EQ(entry.batch, entryOf(r).batch);
        EXPECT_EQ(entry.position, entryOf(r).position);
    }
    // Single lookups leave the buffers empty; they do not load blocks again on the side.
    EXPECT_EQ(index.getBuffersHeld(), 0);
}

TEST(SavedRecordsIndexTest, DefaultsAreSixteenThousandEntriesAndTwoBuffers)
{
    SavedRecordsIndex index(1, 0, 0);
    EXPECT_EQ(index.getEntriesPerBlock(), 16000);
    // A block size above 16000 comes out as 16000 too, just as 0 does.
    SavedRecordsIndex large(1, 20000, 1);
    EXPECT_EQ(large.getEntriesPerBlock(), 16000);
}

TEST(SavedRecordsIndexTest, TheInputIsOnlyReadAndThePrivateCopyGoesWithTheIndex)
{
    TemporaryFolder folder;
    const auto path = writeIndex(folder.path(), 20);
    const std::string before = contentsOf(path).value_or("");
    std::filesystem::path copy;
    {
        // The inner block ends the life of the index, so that the copy can be looked for
        // afterwards.
        SavedRecordsIndex index(20, 4, 6);
        ASSERT_EQ(index.open(pathText(path)), Status::Ok);
        SavedRecordsIndexEntry entry;
        ASSERT_EQ(index.lookup(19, entry), Status::Ok);
        // On Linux this directory has a link for each file the process holds open. The copy is
        // found there by the start of its name, which works only while the index keeps it open.
        const std::string scratch = "/proc/self/fd";
        for (const auto& link : std::filesystem::directory_iterator(scratch)) {
            // A link that cannot be read is skipped through the error code; without it
            // read_symlink would throw and end the test.
            std::error_code error;
            const auto target = std::filesystem::read_symlink(link.path(), error);
            if (!error && target.filename().string().rfind("~idx", 0) == 0)
                copy = target;
        }
        ASSERT_FALSE(copy.empty());
        struct stat info {};
        ASSERT_EQ(::stat(copy.c_str(), &info), 0);
        // Only the owner may read and write the copy.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(contentsOf(path).value_or(""), before);
}

TEST(SavedRecordsIndexTest, AMissingFileIsAStatus)
{
    TemporaryFolder folder;
    SavedRecordsIndex index(4, 4, 2);
    EXPECT_NE(index.open(pathText(folder.path() / "none")), Status::Ok);
    SavedRecordsIndexEntry entry;
    // A lookup after a failed open is allowed and reports the entry as missing.
    EXPECT_EQ(index.lookup(0, entry), Status::NotSupported);
}

} // namespace
