/*
 * Forwards both rules to the crop record's own clampCrops and fitScale, so the arithmetic is not
 * done here.
 */
#include "widgets/pictures/PictureCropLimits.h"

void limitCrop(PictureCropScale& crop, int32_t naturalWidth, int32_t naturalHeight)
{
    crop.clampCrops(naturalWidth, naturalHeight);
}

void computeScale(PictureCropScale& crop, int32_t naturalWidth, int32_t naturalHeight, int32_t displayWidth,
    int32_t displayHeight)
{
    crop.fitScale(naturalWidth, naturalHeight, displayWidth, displayHeight);
}
