/*
 * Checks BlendColors: each channel is colour1 times factor plus colour2 times 1 - factor,
 * truncated, and a factor outside 0 to 1 does no blending.
 */
#include "foundation/drawing/ColorBlend.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ColorBlendTest, BlendsEachChannel)
{
    struct Case {
        uint32_t colour1;
        float factor;
        uint32_t colour2;
        uint32_t expected;
    };
    // White blended with white must stay white: a float sum just under 255 would be truncated to
    // 254.
    const Case cases[] = {
        {0x00808080, 0.3f, 0x00FFFFFF, 0x00D8D8D8}, // grey paled with white: 38.4 + 178.5
        {0x000000FF, 0.5f, 0x00000000, 0x0000007F}, // 127.5 truncated
        {0x00112233, 1.0f, 0x00FFFFFF, 0x00112233},
        {0x00112233, 0.0f, 0x00ABCDEF, 0x00ABCDEF},
        {0xFF112233, 1.0f, 0xEE000000, 0x00112233}, // the top byte is cleared
        {0x00FF0000, 0.25f, 0x0000FF00, 0x003FBF00},
        {0x00FFFFFF, 0.9999f, 0x00FFFFFF, 0x00FFFFFF},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << each.colour1 << " " << each.factor << " " << each.colour2);
        EXPECT_EQ(BlendColors(each.colour1, each.factor, each.colour2), each.expected);
    }
}

TEST(ColorBlendTest, FactorOutsideTheRangeReturnsTheFirstColourUnchanged)
{
    // NaN compares false with both bounds, so a test for being below 0 or above 1 would let it
    // through.
    for (float factor : {1.5f, -0.01f, 1.0001f, std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(factor);
        EXPECT_EQ(BlendColors(0xAB123456, factor, 0x00FFFFFF), 0xAB123456u);
    }
}

} // namespace
