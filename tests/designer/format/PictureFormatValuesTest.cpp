// The Picture page's values and rules, without its window.
#include "designer/format/PictureFormatValues.h"

#include <gtest/gtest.h>

namespace {

// A picture 2 inches wide and 1 inch high.
PictureFormatValues pictureOfTwoByOneInches(uint32_t scaling = 1000)
{
    PictureCropScale record;
    record.xScaling = record.yScaling = scaling;
    PictureFormatValues values;
    values.load(record, SIZE{2880, 1440});
    return values;
}

TEST(PictureFormatValuesTest, ATwoByOneInchPictureAtFiftyPercentShowsOneByHalfAnInch)
{
    const PictureFormatValues values = pictureOfTwoByOneInches(500);
    EXPECT_DOUBLE_EQ(values.scaleWidth, 50.0);
    EXPECT_DOUBLE_EQ(values.scaleHeight, 50.0);
    EXPECT_EQ(values.sizeWidth, 1440);
    EXPECT_EQ(values.sizeHeight, 720);
}

TEST(PictureFormatValuesTest, CroppingRefusedOnceLessThanTenTwipsOfThePictureRemain)
{
    const struct {
        int32_t first, second;
        UINT message;
        bool onFirst;
    } cases[] = {
        {1440, 1440, PictureFormatValues::HorizontalCropTooGreatId, false}, // 2880 > 2880 - 10
        {1435, 1435, 0, false},                                            // 2870 is allowed
        {1436, 1435, PictureFormatValues::HorizontalCropTooGreatId, false},
        {2875, 0, PictureFormatValues::HorizontalCropTooGreatId, true},    // at fault on the left edit
        {-500, 2869, 0, false},                                            // an extension counts as none
        {0, 0, 0, true},
    };
    for (const auto& c : cases) {
        PictureFormatValues values = pictureOfTwoByOneInches();
        values.cropLeft = c.first;
        values.cropRight = c.second;
        bool onFirst = !c.onFirst;
        EXPECT_EQ(values.checkHorizontalCrop(onFirst), c.message) << c.first << " " << c.second;
        EXPECT_EQ(onFirst, c.onFirst) << c.first << " " << c.second;
    }
    PictureFormatValues values = pictureOfTwoByOneInches();
    values.cropTop = 720;
    values.cropBottom = 720;
    bool onTop = true;
    EXPECT_EQ(values.checkVerticalCrop(onTop), PictureFormatValues::VerticalCropTooGreatId);
    EXPECT_FALSE(onTop);
}

TEST(PictureFormatValuesTest, TheSizeGivesTheScalingToATenthOfAPercentAndBack)
{
    PictureFormatValues values = pictureOfTwoByOneInches();
    values.cropLeft = 480;
    values.sizeWidth = 1000;  // of 2400 left: 41.666 %
    values.sizeHeight = 2880; // twice the height
    values.computeScale();
    EXPECT_DOUBLE_EQ(values.scaleWidth, 41.7);
    EXPECT_DOUBLE_EQ(values.scaleHeight, 200.0);
    values.computeSize();
    EXPECT_EQ(values.sizeWidth, 1001);
    EXPECT_EQ(values.sizeHeight, 2880);
    const PictureCropScale record = values.getCropScale();
    EXPECT_EQ(record.leftCropping, 480);
    EXPECT_EQ(record.xScaling, 417u);
    EXPECT_EQ(record.yScaling, 2000u);
}

TEST(PictureFormatValuesTest, ScalingIsLimitedByTenThousandPercentOrTheLongestPicture)
{
    PictureFormatValues values = pictureOfTwoByOneInches();
    EXPECT_DOUBLE_EQ(values.greatestScaleWidth(), 5000.0) << "144000 twips of a 2880-twip picture";
    EXPECT_DOUBLE_EQ(values.greatestScaleHeight(), 10000.0);
    values.cropTop = 1440;
    EXPECT_DOUBLE_EQ(values.greatestScaleHeight(), 10000.0) << "nothing left to scale";
}

TEST(PictureFormatValuesTest, ResetTakesThePictureBackToItsOriginalSize)
{
    PictureFormatValues values = pictureOfTwoByOneInches(1500);
    values.cropLeft = values.cropTop = values.cropRight = values.cropBottom = 100;
    values.reset();
    EXPECT_EQ(values.getCropScale(), PictureCropScale());
    EXPECT_EQ(values.sizeWidth, 2880);
    EXPECT_EQ(values.sizeHeight, 1440);
}

} // namespace
