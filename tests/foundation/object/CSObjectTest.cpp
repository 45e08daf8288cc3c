/*
 * Checks that CSObject instances compare equal by identity, whatever their contents, and that the
 * runtime class test accepts both base classes.
 */
#include "foundation/object/CSObject.h"

#include <gtest/gtest.h>

namespace {

class PlainObject : public CSObject {
public:
    int value = 0;
};

TEST(CSObjectTest, DistinctObjectsWithEqualContentsAreNotEqual)
{
    PlainObject a;
    PlainObject b;
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&b));
    EXPECT_FALSE(a.isSortable());
    EXPECT_TRUE(a.IsKindOf(RUNTIME_CLASS(CSObject)));
    EXPECT_TRUE(a.IsKindOf(RUNTIME_CLASS(CObject)));
}

} // namespace
