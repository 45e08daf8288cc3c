/*
 * Checks an array of DWORD values: searching by value, writing through a returned reference,
 * copying, and a resize helper that answers with true or false. Shortage of memory is simulated by
 * an AfxBlockAllocationLimit, which acts for as long as the object is in scope.
 */
#include "foundation/containers/CSDWordArray.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

namespace {

TEST(CSDWordArrayTest, FindGivesTheFirstEqualValue)
{
    CSDWordArray array;
    for (DWORD value : {5u, 7u, 5u, 0xFFFFFFFFu})
        ASSERT_TRUE(array.add(value));
    EXPECT_EQ(array.find(5), 0);
    EXPECT_EQ(array.indexOf(0xFFFFFFFFu), 3);
    EXPECT_EQ(array.find(6), -1);
    EXPECT_TRUE(array.contains(7));
    EXPECT_FALSE(array.contains(0));
}

TEST(CSDWordArrayTest, ElementAtWritesThrough)
{
    CSDWordArray array(3);
    array.elementAt(1) = 42;
    EXPECT_EQ(array.getAt(1), 42u);
    // Index 3 is one past the last of the three elements.
    EXPECT_THROW(array.elementAt(3), CInvalidArgException);
}

TEST(CSDWordArrayTest, CopyConstructionCopiesTheValues)
{
    CSDWordArray source;
    ASSERT_TRUE(source.add(1));
    ASSERT_TRUE(source.add(2));
    CSDWordArray copied(source);
    source.elementAt(0) = 9;
    ASSERT_EQ(copied.getSize(), 2);
    EXPECT_EQ(copied.getAt(0), 1u);
    EXPECT_EQ(copied.getAt(1), 2u);

    // A constructor cannot return false, so a copy that gets no block shows it by being empty.
    AfxBlockAllocationLimit noMemory(0);
    CSDWordArray failed(source);
    EXPECT_EQ(failed.getSize(), 0);
}

TEST(CSDWordArrayTest, SetDWordArraySizeSafeTurnsExceptionsIntoFalse)
{
    CDWordArray array;
    EXPECT_TRUE(SetDWordArraySizeSafe(array, 3, 2));
    EXPECT_EQ(array.GetSize(), 3);
    // Neither this refusal nor the one without memory may change the size of 3.
    EXPECT_FALSE(SetDWordArraySizeSafe(array, -1));
    {
        AfxBlockAllocationLimit noMemory(0);
        EXPECT_FALSE(SetDWordArraySizeSafe(array, 4));
    }
    EXPECT_EQ(array.GetSize(), 3);
}

} // namespace
