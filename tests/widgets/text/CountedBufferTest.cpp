/*
 * Checks counted buffers: byte blocks that know their length, reached through a handle that is
 * null when there is no block. Allocation and text copying report success and set the handle, and
 * freeing sets it back to null, so one variable can serve several buffers in turn.
 */
#include "widgets/text/CountedBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A block is 4 bytes plus the length rounded up to an even number: length 5 gives 4 + 6 = 10, the
// same as length 6. Length 0 still gets a real block of 4.
TEST(CountedBufferTest, BlocksCarryTheLengthAndPadOddLengths)
{
    const struct {
        uint32_t length;
        size_t block;
    } cases[] = {{0, 4}, {1, 6}, {5, 10}, {6, 10}, {8, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(countedBufferBlockSize(c.length), c.block);
        CountedBuffer handle = nullptr;
        ASSERT_TRUE(allocCountedBuffer(handle, c.length));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(countedBufferSize(handle), c.length);
        // The data and its padding byte are zero.
        for (size_t i = 0; i < c.block - 4; ++i)
            EXPECT_EQ(handle[i], 0) << i;
        freeCountedBuffer(handle);
        EXPECT_EQ(handle, nullptr);
    }
}

TEST(CountedBufferTest, NullHandleIsTheEmptyBuffer)
{
    CountedBuffer handle = nullptr;
    EXPECT_EQ(countedBufferSize(handle), 0u);
    freeCountedBuffer(handle);
    EXPECT_EQ(handle, nullptr);
}

TEST(CountedBufferTest, BlockPastThirtyTwoBitsIsRefused)
{
    // Starts as a non-null dummy, so the null afterwards shows that the refused call wrote to it.
    // The size plus its 4 extra bytes does not fit in 32 bits.
    CountedBuffer handle = reinterpret_cast<CountedBuffer>(&handle);
    EXPECT_FALSE(allocCountedBuffer(handle, 0xFFFFFFFFu));
    EXPECT_EQ(handle, nullptr);
}

TEST(CountedBufferTest, TextIsCopiedWithItsTerminator)
{
    CountedBuffer handle = nullptr;
    ASSERT_TRUE(copyTextToCountedBuffer(handle, u"abc"));
    // Sizes are in bytes: three characters and the terminator at 2 bytes each make 8. Empty text
    // still stores its terminator, giving 2.
    ASSERT_EQ(countedBufferSize(handle), 8u);
    char16_t copied[4] = {};
    std::memcpy(copied, handle, sizeof(copied));
    EXPECT_EQ(std::u16string(copied), u"abc");
    EXPECT_EQ(copied[3], 0);
    freeCountedBuffer(handle);

    ASSERT_TRUE(copyTextToCountedBuffer(handle, u""));
    EXPECT_EQ(countedBufferSize(handle), 2u);
    freeCountedBuffer(handle);

    EXPECT_FALSE(copyTextToCountedBuffer(handle, nullptr));
    EXPECT_EQ(handle, nullptr);
}

TEST(CountedBufferTest, AvailableMemoryIsOneMebibyte)
{
    EXPECT_EQ(availableMemory(), 1048576u);
}

} // namespace
