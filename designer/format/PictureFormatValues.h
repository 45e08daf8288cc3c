#pragma once
// What the Picture page of the Format Editor edits, apart from its window:
// a picture's cropping on each side (twips, measured on the unscaled
// picture), its scaling in percent, the size it then shows at, and its
// original size. Changing the croppings or the scaling gives a new size;
// changing the size gives a new scaling; Reset takes the picture back to
// its original size. The PictureCropScale record keeps scalings per mille.
#include "objects/pictures/PictureCropScale.h"

#include <cstdint>

class PictureFormatValues {
public:
    // "Cropping values on top and bottom are too great.", "... on left and right sides ...".
    static constexpr UINT VerticalCropTooGreatId = 17137;
    static constexpr UINT HorizontalCropTooGreatId = 17138;
    // What cropping leaves of the picture at least.
    static constexpr int32_t LeastUncropped = 10;
    // The size edits' range, and the most the scaling makes of a picture.
    static constexpr int32_t LeastSize = 10;
    static constexpr int32_t GreatestSize = 144000;
    static constexpr double LeastScale = 1.0;
    static constexpr double GreatestScale = 10000.0;

    // The croppings and scalings of `values` for a picture of `original`
    // size; the shown size follows from them.
    void load(const PictureCropScale& values, SIZE original);

    // The record: the four croppings, each scaling per mille rounded half up.
    PictureCropScale getCropScale() const;

    // The size the croppings and scalings give.
    void computeSize();
    // The scalings that give the size: each per mille, rounded half up, of
    // the size over the uncropped extent (the size itself when that is 0),
    // so to a tenth of a percent.
    void computeScale();
    // Original size, 100 % and no cropping.
    void reset();

    // 0 when the croppings of the axis leave enough of the picture; else
    // the message id, and whether the first edit (left, top) is at fault:
    // it is when the second cropping is below 1.
    UINT checkHorizontalCrop(bool& onFirst) const;
    UINT checkVerticalCrop(bool& onFirst) const;
    // The greatest scaling of an axis: 10000 % or the one at which the
    // cropped picture would be 144000 twips long, whichever is smaller.
    double greatestScaleWidth() const;
    double greatestScaleHeight() const;

    int32_t cropLeft = 0;
    int32_t cropRight = 0;
    int32_t cropTop = 0;
    int32_t cropBottom = 0;
    double scaleWidth = 100.0;
    double scaleHeight = 100.0;
    int32_t sizeWidth = 0;
    int32_t sizeHeight = 0;
    int32_t originalWidth = 0;
    int32_t originalHeight = 0;
};
