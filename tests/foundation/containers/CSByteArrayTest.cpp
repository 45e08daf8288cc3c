/*
 * Checks that CSByteArray adds a range-checked setAt and a copy that reports failure to the sizing
 * and access of CByteArray.
 */
#include "foundation/containers/CSByteArray.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

namespace {

TEST(CSByteArrayTest, SetAtIsCheckedAndSizingIsTheFrameworks)
{
    CSByteArray array;
    array.SetSize(2);
    array.setAt(1, 0xAB);
    EXPECT_EQ(array.GetAt(1), 0xAB);
    EXPECT_THROW(array.setAt(2, 1), CInvalidArgException);
    EXPECT_TRUE(array.IsKindOf(RUNTIME_CLASS(CByteArray)));
}

TEST(CSByteArrayTest, CopyTakesAnyByteArray)
{
    CByteArray source;
    source.Add(1);
    source.Add(2);
    CSByteArray target(5);
    ASSERT_TRUE(target.copy(source));
    ASSERT_EQ(target.GetSize(), 2);
    EXPECT_EQ(target.GetAt(1), 2);

    AfxBlockAllocationLimit noMemory(0);
    // The target already holds two bytes, yet a failed copy leaves it empty instead of keeping
    // them.
    EXPECT_FALSE(target.copy(source));
    EXPECT_EQ(target.GetSize(), 0);
}

} // namespace
