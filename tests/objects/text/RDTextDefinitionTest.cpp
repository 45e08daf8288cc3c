// A text definition's uses: each holder adds one, and the last release
// deletes it.
#include "objects/text/RDTextDefinition.h"

#include <gtest/gtest.h>

namespace {

TEST(RDTextDefinitionUseTest, EachReleaseGivesTheUsesLeftAndTheLastDeletes)
{
    struct Case {
        int32_t uses;
        std::vector<int32_t> left;
    };
    // A definition nobody took a use of goes with its first release too.
    const Case cases[] = {{0, {0}}, {1, {0}}, {2, {1, 0}}, {3, {2, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uses);
        auto* definition = new RDTextDefinition();
        EXPECT_EQ(definition->getUseCount(), 0);
        for (int32_t i = 0; i < c.uses; ++i)
            definition->addUse();
        std::vector<int32_t> left;
        for (size_t i = 0; i < c.left.size(); ++i) {
            if (i + 1 < c.left.size()) {
                EXPECT_EQ(definition->getUseCount(), c.uses - static_cast<int32_t>(i));
            }
            left.push_back(definition->release());
        }
        // The sanitizer's leak check sees a definition the last release
        // did not delete.
        EXPECT_EQ(left, c.left);
    }
}

} // namespace
