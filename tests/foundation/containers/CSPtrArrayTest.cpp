#include "foundation/containers/CSPtrArray.h"

#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Blocks left unfreed show as leaks under the sanitizer.
void* newBlock()
{
    return std::malloc(16);
}

TEST(CSPtrArrayTest, DeleteAtFreesTheBlockAndLeavesAnEmptySlot)
{
    CSPtrArray array;
    void* kept = newBlock();
    ASSERT_TRUE(array.add(newBlock()));
    ASSERT_TRUE(array.add(nullptr));
    ASSERT_TRUE(array.add(kept));

    array.deleteAt(1);
    ASSERT_EQ(array.getSize(), 3);
    array.deleteAt(0);
    ASSERT_EQ(array.getSize(), 2);
    EXPECT_EQ(array.getAt(0), nullptr);
    EXPECT_EQ(array.getAt(1), kept);
    EXPECT_THROW(array.deleteAt(2), CInvalidArgException);
    array.deleteAll();
}

TEST(CSPtrArrayTest, DeleteAllFreesEveryBlockAndEmpties)
{
    CSPtrArray array;
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(array.insertAt(i == 3 ? nullptr : newBlock(), 0));
    array.deleteAll();
    EXPECT_EQ(array.getSize(), 0);
}

TEST(CSPtrArrayTest, CopySharesThePointers)
{
    int a = 0;
    CSPtrArray source;
    ASSERT_TRUE(source.add(&a));
    CSPtrArray target;
    ASSERT_TRUE(target.copy(source));
    EXPECT_EQ(target.getAt(0), &a);
}

} // namespace
