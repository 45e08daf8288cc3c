#include "widgets/lists/ImageListBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageListBoxTest, ItemCountsSetTheTextOffsetAndLeaveTheRowHeight)
{
    const struct {
        int32_t image, space, gap;
        int32_t sum;
        uint16_t offset;
    } cases[] = {
        {16, 4, 4, 24, 24},
        {20, 2, 6, 28, 28},
        {0, 0, 0, 0, 0},
        // Only the low 16 bits of each metric are kept.
        {65536 + 10, 1, 1, 65548, 65548 & 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        ImageListBox box;
        EXPECT_EQ(box.setItemCounts(c.image, c.space, c.gap, 99), c.sum);
        EXPECT_EQ(box.getImageWidth(), static_cast<uint16_t>(c.image));
        EXPECT_EQ(box.getSpaceAfterImage(), static_cast<uint16_t>(c.space));
        EXPECT_EQ(box.getGapBeforeText(), static_cast<uint16_t>(c.gap));
        EXPECT_EQ(box.getTextOffset(), c.offset);
        EXPECT_EQ(box.getRowHeight(), 16);
    }
}

TEST(ImageListBoxTest, TheDefaultCountsLeaveANewBoxAsItWas)
{
    ImageListBox box;
    EXPECT_EQ(box.getTextOffset(), 24);
    EXPECT_EQ(box.setItemCounts(16, 4, 4, 16), 24);
    EXPECT_EQ(box.getImageWidth(), 16);
    EXPECT_EQ(box.getSpaceAfterImage(), 4);
    EXPECT_EQ(box.getGapBeforeText(), 4);
    EXPECT_EQ(box.getRowHeight(), 16);
    EXPECT_EQ(box.getTextOffset(), 24);
}

} // namespace
