/*
 * Checks byte blocks that know their own size and are handled through a plain pointer. The
 * functions take that pointer by reference, because allocating, resizing and freeing may all make
 * it point elsewhere. A size of zero is represented by one shared empty block, which is never
 * grown in place and survives being freed.
 */
#include "foundation/files/CountedBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CountedBlockTest, AllocatedBlockIsZeroedAndCounted)
{
    // Covers odd and even counts, since an odd one gets a padding byte that the reported size
    // leaves out.
    for (uint32_t count : {1u, 2u, 7u, 4096u}) {
        uint8_t* block = nullptr;
        ASSERT_TRUE(AllocCountedBlock(block, count));
        EXPECT_EQ(CountedBlockSize(block), count);
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_EQ(block[i], 0) << "count " << count << " byte " << i;
        // An odd count has a zero padding byte, so the block reads as whole
        // 16-bit units.
        if (count & 1u) {
            EXPECT_EQ(block[count], 0);
        }
        // Freeing also resets the pointer to the shared empty block, so the variable can go
        // straight into another call.
        FreeCountedBlock(block);
        EXPECT_EQ(block, EmptyCountedBlock());
    }
}

TEST(CountedBlockTest, ZeroCountGivesTheSharedEmptyBlock)
{
    uint8_t* block = nullptr;
    EXPECT_TRUE(AllocCountedBlock(block, 0));
    EXPECT_EQ(block, EmptyCountedBlock());
    EXPECT_EQ(CountedBlockSize(block), 0u);
    // Freeing the shared block keeps it usable for everyone.
    FreeCountedBlock(block);
    EXPECT_EQ(block, EmptyCountedBlock());
    EXPECT_EQ(CountedBlockSize(EmptyCountedBlock()), 0u);
    // A null pointer counts as an empty block.
    EXPECT_EQ(CountedBlockSize(nullptr), 0u);
}

TEST(CountedBlockTest, ResizeKeepsBytesAndZeroesNewOnes)
{
    uint8_t* block = nullptr;
    ASSERT_TRUE(AllocCountedBlock(block, 3));
    std::memcpy(block, "abc", 3);
    // Growing from 3 to 10 keeps bytes 0 to 2 and must clear bytes 3 to 9.
    ASSERT_TRUE(ResizeCountedBlock(block, 10));
    EXPECT_EQ(CountedBlockSize(block), 10u);
    EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
    for (uint32_t i = 3; i < 10; ++i)
        EXPECT_EQ(block[i], 0) << i;

    ASSERT_TRUE(ResizeCountedBlock(block, 2));
    EXPECT_EQ(CountedBlockSize(block), 2u);
    EXPECT_EQ(std::memcmp(block, "ab", 2), 0);

    // Growing again shows zeros, not the bytes cut off before.
    ASSERT_TRUE(ResizeCountedBlock(block, 3));
    EXPECT_EQ(block[2], 0);

    // Shrinking to nothing gives the memory back and ends at the shared block, so no free is
    // needed after it.
    ASSERT_TRUE(ResizeCountedBlock(block, 0));
    EXPECT_EQ(block, EmptyCountedBlock());
}

TEST(CountedBlockTest, ResizeOfTheEmptyOrNullBlockAllocates)
{
    uint8_t* block = EmptyCountedBlock();
    // The shared block serves other users too, so growing it must yield a new block.
    ASSERT_TRUE(ResizeCountedBlock(block, 5));
    EXPECT_NE(block, EmptyCountedBlock());
    EXPECT_EQ(CountedBlockSize(block), 5u);
    FreeCountedBlock(block);

    uint8_t* none = nullptr;
    ASSERT_TRUE(ResizeCountedBlock(none, 4));
    EXPECT_EQ(CountedBlockSize(none), 4u);
    FreeCountedBlock(none);
}

TEST(CountedBlockTest, FromStringHoldsTheUnitsAndTheTerminator)
{
    uint8_t* block = nullptr;
    ASSERT_TRUE(CountedBlockFromString(block, u"Ab\u00e9"));
    // The size is in bytes: three characters and the terminator are 4 units of 2 bytes each.
    ASSERT_EQ(CountedBlockSize(block), 8u);
    char16_t units[4];
    // Copied out because the block is an array of bytes, not of 16-bit characters.
    std::memcpy(units, block, sizeof(units));
    EXPECT_EQ(units[0], u'A');
    EXPECT_EQ(units[1], u'b');
    EXPECT_EQ(units[2], u'\u00e9');
    EXPECT_EQ(units[3], u'\0');
    FreeCountedBlock(block);

    // A null string is treated like an empty one, leaving just the terminator's 2 bytes.
    ASSERT_TRUE(CountedBlockFromString(block, nullptr));
    EXPECT_EQ(CountedBlockSize(block), 2u);
    FreeCountedBlock(block);
}

} // namespace
