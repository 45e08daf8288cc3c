// The result slot's inline store fills the block exactly as the full
// store does, whatever block the slot held before.
#include "formula/interpreter/FLFormulaResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> blockOf(size_t size, size_t capacity, uint8_t filler)
{
    std::vector<uint8_t> block;
    block.reserve(capacity);
    block.assign(size, filler);
    return block;
}

TEST(FLFormulaResultTest, AStringStoredInPlaceFillsTheBlockAsTheFullStoreDoes)
{
    const std::u16string texts[] = {
        u"", u"a", u"Order large", u"abcdefghijklmnopqrstuvwxyz0123456789", u"ab\U0001F600cd", u"abc\U0001F600",
    };
    const uint32_t capacities[] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 24, 25, 26, 74, 512};
    // The block the slot held: none, a short one, one with room to spare
    // and stale bytes, one of exactly a text's size.
    const std::vector<uint8_t> earlier[] = {
        {}, blockOf(2, 2, 0x55), blockOf(8, 8, 0x11), blockOf(40, 200, 0xAA), blockOf(24, 24, 0x77),
    };
    for (const std::u16string& text : texts) {
        FLEvalValue value;
        value.kind = FLEvalKind::String;
        value.text = CString(text);
        for (const uint32_t capacity : capacities) {
            for (const std::vector<uint8_t>& before : earlier) {
                SCOPED_TRACE(CString(text).ToUtf8() + " capacity " + std::to_string(capacity) + " over " +
                             std::to_string(before.size()) + " bytes");
                FLFormulaResult full;
                ASSERT_EQ(StoreFormulaResult(value, capacity, full), 0u);
                FLFormulaResult inPlace;
                inPlace.kind = FLEvalKind::Number;
                inPlace.block.reserve(before.capacity());
                inPlace.block = before;
                ASSERT_EQ(StoreFormulaResultInPlace(value, capacity, inPlace), 0u);
                EXPECT_EQ(inPlace.kind, FLEvalKind::String);
                EXPECT_EQ(inPlace.block, full.block);
                EXPECT_EQ(inPlace.readString(), full.readString());
                ASSERT_GE(full.block.size(), 2u);
                EXPECT_EQ(full.block[full.block.size() - 1], 0u);
                EXPECT_EQ(full.block[full.block.size() - 2], 0u);
            }
        }
    }
}

} // namespace
