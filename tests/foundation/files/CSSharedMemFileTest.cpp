/*
 * Passes bytes between memory files as a global block and checks who owns the memory at each step:
 * a detached block belongs to the caller, and a block or buffer that is lent to a file stays the
 * caller's.
 */
#include "foundation/files/CSSharedMemFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CSSharedMemFileTest, BytesTravelAsAGlobalBlock)
{
    TestModule module;
    CSSharedMemFile file;
    ASSERT_EQ(file.write("saved data", 10), Status::Ok);
    HGLOBAL block = file.detachHandle();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 10u);
    EXPECT_FALSE(GlobalUnlock(block)) << "the block is handed over unlocked";

    CSSharedMemFile reader;
    // Only the first 5 of the block's 10 bytes count as content, so the read below stops after
    // "saved".
    ASSERT_EQ(reader.setHandle(block, 5), Status::Ok);
    char bytes[16] = {};
    uint32_t read = 0;
    // One byte less than the array, which leaves a zero at the end for the string comparison.
    ASSERT_EQ(reader.read(bytes, sizeof bytes - 1, read), Status::Ok);
    EXPECT_EQ(read, 5u);
    EXPECT_STREQ(bytes, "saved");
    // The reader only borrowed the block, so freeing it falls to the test.
    GlobalFree(block);

    EXPECT_EQ(reader.setHandle(nullptr, 4), Status::NotSupported);
    EXPECT_EQ(reader.attach(nullptr, 4, 0), Status::NotSupported);
}

TEST(CSSharedMemFileTest, AnAttachedBufferIsGivenBack)
{
    TestModule module;
    BYTE buffer[4] = {'a', 'b', 'c', 'd'};
    CSSharedMemFile file;
    ASSERT_EQ(file.attach(buffer, 4, 0), Status::Ok);
    HGLOBAL block = file.detachHandle();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(GlobalLock(block), "abcd", 4), 0);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(buffer[0], 'a') << "the caller's buffer is neither freed nor changed";
}

} // namespace
