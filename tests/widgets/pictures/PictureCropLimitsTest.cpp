#include "widgets/pictures/PictureCropLimits.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureCropLimitsTest, LimitCropLeavesAnEighthOfAnInch)
{
    const struct {
        int32_t extent;
        int32_t low, high;
        int32_t lowAfter, highAfter;
    } cases[] = {
        {1440, 700, 700, 700, 560},
        {1440, 1300, 200, 1260, 0},
        {1440, 500, 500, 500, 500},
        {150, 40, 30, 0, 0},
        {180, 10, 10, 0, 0},
        {150, -40, 30, -40, 0},
        {1440, 2000, 0, 1260, 0},
        {1440, 0, 2000, 0, 1260},
        {1440, -500, 2000, -500, 1260},
        {1440, 2000, -500, 1260, -500},
        {1440, -100, -200, -100, -200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent << " " << c.low << " " << c.high);
        PictureCropScale horizontal;
        horizontal.leftCropping = c.low;
        horizontal.rightCropping = c.high;
        limitCrop(horizontal, c.extent, 1440);
        EXPECT_EQ(horizontal.leftCropping, c.lowAfter);
        EXPECT_EQ(horizontal.rightCropping, c.highAfter);

        PictureCropScale vertical;
        vertical.topCropping = c.low;
        vertical.bottomCropping = c.high;
        limitCrop(vertical, 1440, c.extent);
        EXPECT_EQ(vertical.topCropping, c.lowAfter);
        EXPECT_EQ(vertical.bottomCropping, c.highAfter);
    }
}

TEST(PictureCropLimitsTest, ComputeScaleRoundsToTheNearestThousandth)
{
    const struct {
        int32_t natural, low, high, display;
        uint32_t scale;
    } cases[] = {
        {1440, 360, 0, 2160, 2000},
        {1440, 0, 0, 1440, 1000},
        {0, 0, 0, 720, 1000},
        {3000, 0, 0, 1000, 333},
        {3000, 0, 0, 2000, 667},
        {1000, -500, 0, 1500, 1000},
        // Nothing left: the scale stays as it was instead of a division by zero.
        {0, 0, 0, 0, 1000},
        {360, 180, 180, 720, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.natural << " " << c.low << " " << c.high << " " << c.display);
        PictureCropScale crop;
        crop.leftCropping = c.low;
        crop.rightCropping = c.high;
        crop.topCropping = c.low;
        crop.bottomCropping = c.high;
        computeScale(crop, c.natural, c.natural, c.display, c.display);
        EXPECT_EQ(crop.xScaling, c.scale);
        EXPECT_EQ(crop.yScaling, c.scale);
    }
}

TEST(PictureCropLimitsTest, LimitThenScaleKeepsTheRecordConsistent)
{
    PictureCropScale crop;
    crop.leftCropping = 1300;
    crop.rightCropping = 200;
    limitCrop(crop, 1440, 1440);
    computeScale(crop, 1440, 1440, 360, 1440);
    EXPECT_EQ(crop.leftCropping, 1260);
    EXPECT_EQ(crop.rightCropping, 0);
    EXPECT_EQ(crop.xScaling, 2000u);
    EXPECT_EQ(crop.yScaling, 1000u);
}

} // namespace
