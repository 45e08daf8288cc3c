#pragma once
// The two rules that keep a picture's crop record consistent when its
// natural or displayed size changes; callers run `limitCrop` and then
// `computeScale` with the picture's natural size and the new displayed size.
// Lengths are in twips, scales in thousandths.
#include "objects/pictures/PictureCropScale.h"

#include <cstdint>

// Cuts the positive crops of each direction back so that at least 180 twips
// of the natural extent remain; an extent of 180 or less drops them. The low
// crop (left, top) keeps its value before the high one; negative crops
// (extensions) are never changed.
void limitCrop(PictureCropScale& crop, int32_t naturalWidth, int32_t naturalHeight);
// Each scale becomes the displayed extent over the extent left after the
// crops, to the nearest thousandth (a natural extent of 0 counts as the
// displayed one). A direction with nothing left keeps its scale, 1000 in a
// new record, rather than dividing by zero.
void computeScale(PictureCropScale& crop, int32_t naturalWidth, int32_t naturalHeight, int32_t displayWidth,
    int32_t displayHeight);
