/*
 * Checks that setAt and the reference from elementAt both write the element, and that either
 * throws for an index outside the array.
 */
#include "foundation/containers/CSWordArray.h"

#include "platform/mfc/core/CException.h"

#include <gtest/gtest.h>

namespace {

TEST(CSWordArrayTest, WritesAreChecked)
{
    CSWordArray array(2);
    array.setAt(0, 0xFFFF);
    array.elementAt(1) = 3;
    EXPECT_EQ(array.getAt(0), 0xFFFF);
    EXPECT_EQ(array.getAt(1), 3);
    EXPECT_THROW(array.setAt(2, 1), CInvalidArgException);
    EXPECT_THROW(array.elementAt(-1), CInvalidArgException);
}

} // namespace
