/*
 * Converts the stored per mille scalings to the percentages shown and back, and keeps size and
 * scaling in step with the croppings. Loading ends in computeSize, which goes through
 * getCropScale, so the size shown comes from the rounded scaling that would be stored. After a
 * size edit computeScale runs the other way. The checks and limits read the current fields, so new
 * croppings must be stored before they are called.
 */
#include "designer/format/PictureFormatValues.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t perMilleOfPercent(double percent)
{
    // Rounds half up to a whole per mille: 12.36 % gives 123.6, then 124, which loads again as
    // 12.4 %.
    return static_cast<uint32_t>(std::floor(percent / 100.0 * 1000.0 + 0.5));
}

double percentOfPerMille(uint32_t perMille)
{
    return perMille * 100.0 / 1000.0;
}

// The scaling, per mille, that shows an uncropped extent at `size`.
uint32_t perMilleOfSize(int32_t size, int32_t uncropped)
{
    // A size of 1500 over 2000 uncropped gives 750. With nothing left uncropped the size divides
    // itself, giving 1000.
    const double divisor = uncropped != 0 ? uncropped : size;
    if (divisor == 0)
        return 1000;
    // A negative quotient is raised to 0 first, because converting a negative double to unsigned
    // is undefined.
    return static_cast<uint32_t>(std::max(0.0, std::floor(size * 1000.0 / divisor + 0.5)));
}

UINT checkCropPair(int32_t first, int32_t second, int32_t extent, UINT message, bool& onFirst)
{
    // A negative cropping counts as 0, so it cannot make up for too much on the other side.
    const int32_t cropped = std::max(first, 0) + std::max(second, 0);
    onFirst = second < 1;
    // With an extent of 1000, croppings totalling 990 pass and 991 is refused. Without positive
    // cropping even a picture shorter than the minimum passes.
    return cropped >= 1 && cropped > extent - PictureFormatValues::LeastUncropped ? message : 0;
}

double greatestScale(int32_t uncropped)
{
    // Guards the division; 2880 twips uncropped would give 5000 %.
    if (uncropped <= 0)
        return PictureFormatValues::GreatestScale;
    return std::min(PictureFormatValues::GreatestScale, PictureFormatValues::GreatestSize * 100.0 / uncropped);
}

} // namespace

void PictureFormatValues::load(const PictureCropScale& values, SIZE original)
{
    cropLeft = values.leftCropping;
    cropRight = values.rightCropping;
    cropTop = values.topCropping;
    cropBottom = values.bottomCropping;
    scaleWidth = percentOfPerMille(values.xScaling);
    scaleHeight = percentOfPerMille(values.yScaling);
    originalWidth = original.cx;
    originalHeight = original.cy;
    computeSize();
}

PictureCropScale PictureFormatValues::getCropScale() const
{
    PictureCropScale values;
    values.leftCropping = cropLeft;
    values.topCropping = cropTop;
    values.rightCropping = cropRight;
    values.bottomCropping = cropBottom;
    values.xScaling = perMilleOfPercent(scaleWidth);
    values.yScaling = perMilleOfPercent(scaleHeight);
    return values;
}

void PictureFormatValues::computeSize()
{
    const SIZE size = getCropScale().applyToSize(SIZE{originalWidth, originalHeight});
    sizeWidth = size.cx;
    sizeHeight = size.cy;
}

void PictureFormatValues::computeScale()
{
    scaleWidth = percentOfPerMille(perMilleOfSize(sizeWidth, originalWidth - cropLeft - cropRight));
    scaleHeight = percentOfPerMille(perMilleOfSize(sizeHeight, originalHeight - cropTop - cropBottom));
}

void PictureFormatValues::reset()
{
    cropLeft = cropRight = cropTop = cropBottom = 0;
    scaleWidth = scaleHeight = 100.0;
    sizeWidth = originalWidth;
    sizeHeight = originalHeight;
}

UINT PictureFormatValues::checkHorizontalCrop(bool& onFirst) const
{
    return checkCropPair(cropLeft, cropRight, originalWidth, HorizontalCropTooGreatId, onFirst);
}

UINT PictureFormatValues::checkVerticalCrop(bool& onFirst) const
{
    return checkCropPair(cropTop, cropBottom, originalHeight, VerticalCropTooGreatId, onFirst);
}

double PictureFormatValues::greatestScaleWidth() const
{
    return greatestScale(originalWidth - cropLeft - cropRight);
}

double PictureFormatValues::greatestScaleHeight() const
{
    return greatestScale(originalHeight - cropTop - cropBottom);
}
