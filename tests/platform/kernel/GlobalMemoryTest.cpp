/*
 * Checks that global memory blocks keep their bytes when resized, and that CSharedFile can hand
 * its block out with Detach and read from one given to it with SetHandle. A block's bytes are
 * reached through GlobalLock, and it must be unlocked again before it can be resized.
 */
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/files/CSharedFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemoryTest, BlocksKeepTheirBytesThroughResizing)
{
    HGLOBAL block = GlobalAlloc(GHND, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 4u);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0", 4), 0); // zeroed
    std::memcpy(bytes, "abcd", 4);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_ZEROINIT), nullptr); // locked blocks do not move
    // False is the expected answer here: GlobalUnlock returns it once the last lock is gone.
    EXPECT_FALSE(GlobalUnlock(block));
    ASSERT_EQ(GlobalReAlloc(block, 8, GMEM_ZEROINIT), block);
    bytes = static_cast<BYTE*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "abcd\0\0\0\0", 8), 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_FALSE(GlobalUnlock(nullptr));
}

TEST(CSharedFileTest, DetachHandsTheBytesOverAndEmptiesTheFile)
{
    CSharedFile file;
    file.Write("report", 6);
    HGLOBAL block = file.Detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(file.GetLength(), 0u);
    ASSERT_EQ(GlobalSize(block), 6u);
    EXPECT_EQ(std::memcmp(GlobalLock(block), "report", 6), 0);
    GlobalUnlock(block);

    CSharedFile other;
    // Only the first 3 of the block's 6 bytes count as the file's content, so the read stops
    // there.
    other.SetHandle(block, 3);
    char read[8] = {};
    EXPECT_EQ(other.Read(read, sizeof read), 3u);
    EXPECT_STREQ(read, "rep");
    other.SetHandle(block, 100); // cut to the block
    EXPECT_EQ(other.GetLength(), 6u);
    GlobalFree(block);
}

} // namespace
