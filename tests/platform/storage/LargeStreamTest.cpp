// Streams of tens of mebibytes and files of thousands of streams; the
// hundreds of mebibytes are the benchmark's.
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace storagetest;

namespace {

// Writes 40 MiB in pieces of 1 MiB, closes the file and reads parts of it back through a new root.
TEST(LargeStreamTest, ALargeStreamInAFile)
{
    TemporaryFolder folder;
    const std::u16string path = U16((folder.path() / "large.cfb").string());
    const size_t chunk = 1u << 20;
    const int chunks = 40;
    {
        Ref<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(path.c_str(), CreateReadWrite, 0, root.out()), S_OK);
        Ref<IStream> stream;
        ASSERT_EQ(root->CreateStream(u"Large", CreateReadWrite, 0, 0, stream.out()), S_OK);
        for (int i = 0; i < chunks; ++i) {
            // The chunk number is the seed, so a chunk that lands in the wrong place does not
            // match.
            std::string bytes = Pattern(chunk, static_cast<uint32_t>(i));
            ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr), S_OK);
        }
        // Added while the large stream is still open, to show that a later small stream and the
        // long one leave each other's data alone.
        ASSERT_EQ(WriteStream(root.get(), u"After", "after"), S_OK);
    }
    Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.out()), S_OK);
    Ref<IStream> stream;
    ASSERT_EQ(root->OpenStream(u"Large", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out()), S_OK);
    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    // 40 * 1048576 = 41943040 bytes, multiplied in 64 bits.
    EXPECT_EQ(stat.cbSize.QuadPart, uint64_t{chunk} * chunks);
    // Chunks read out of order, each across a chunk boundary.
    for (int i : {37, 3, 20, 0, 38}) {
        // Starts in the middle of chunk i: for 3 that is offset 3670016, so the read takes the
        // second half of chunk 3 and the first half of chunk 4. The largest usable i is 38,
        // because chunk 39 is the last.
        ASSERT_EQ(stream->Seek(LARGE_INTEGER{int64_t{i} * int64_t{chunk} + int64_t{chunk} / 2}, STREAM_SEEK_SET,
                      nullptr),
            S_OK);
        std::string bytes(chunk, '\0');
        ULONG read = 0;
        ASSERT_EQ(stream->Read(bytes.data(), static_cast<ULONG>(chunk), &read), S_OK);
        ASSERT_EQ(read, chunk);
        std::string expected = Pattern(chunk, static_cast<uint32_t>(i)).substr(chunk / 2) +
                               Pattern(chunk, static_cast<uint32_t>(i + 1)).substr(0, chunk / 2);
        // Compared inside EXPECT_TRUE so that a mismatch does not print a mebibyte of bytes.
        EXPECT_TRUE(bytes == expected) << "chunk " << i;
    }
    EXPECT_EQ(ReadStream(root.get(), u"After"), "after");
}

TEST(LargeStreamTest, ThousandsOfStreams)
{
    Tree tree;
    for (int i = 0; i < 3000; ++i) {
        std::string folder = "Folder " + std::to_string(i % 10) + "/";
        // Adds the storage's key; repeating it for later streams of the same folder changes
        // nothing. Ten folders get 300 streams each.
        tree[folder];
        // Sizes run from 0 to 599 bytes, so these streams stay in the mini stream, and five of
        // them (0, 600, 1200, 1800 and 2400) are empty.
        tree[folder + "Stream " + std::to_string(i)] = Pattern(static_cast<size_t>(i % 600), static_cast<uint32_t>(i));
    }
    // Above the cutoff, so ordinary sector chains are exercised beside the crowded mini stream.
    tree["Big"] = Pattern(200000, 1);
    std::vector<uint8_t> file = FileHolding(tree);
    Ref<IStorage> root;
    ASSERT_EQ(OpenMemory(file, STGM_READ | STGM_SHARE_EXCLUSIVE, root), S_OK);
    EXPECT_SAME_TREE(tree, TreeOf(root.get()));
}

} // namespace
