#pragma once
// The database trees' pictures: a 16 by 16 bitmap of the resources, white
// where it is transparent.
#include <cstdint>

class CBitmap;

// The bitmap, or a white one when the resources lack it, so that a missing
// picture still takes its place in an image list.
void LoadTreeBitmap(int32_t bitmapId, CBitmap& bitmap);
