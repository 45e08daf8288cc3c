#pragma once
// Bitmap resources of a module made into bitmaps compatible with the
// screen. A resource holds a packed DIB, or a PNG picture, which is decoded
// to a DIB here. The standard greys of button pictures (black, 0x808080,
// 0xC0C0C0, white) can be drawn in the system's current button colours:
// in the colour table of a DIB of up to 8 bits a pixel (its first 16
// entries), in the pixels themselves of a deeper one.
#include "platform/gdi/GdiTypes.h"
#include "platform/kernel/BinaryResources.h"

enum class BitmapResourceColours {
    AsStored,
    // black, 0x808080, 0xC0C0C0 and white become button text, shadow, face and highlight
    System,
    // black stays, the three greys become white: a mask of the picture's dark parts
    Monochrome,
};

// The resource's bitmap; the caller deletes it. Null when the resource is
// missing, damaged or holds no picture this loader decodes.
HBITMAP LoadBitmapResourceColours(HINSTANCE module, HRSRC resource, BitmapResourceColours colours);

// The framework's loader: the resource with its greys in the system colours,
// or with mono its dark parts black on white.
HBITMAP AfxLoadSysColorBitmap(HINSTANCE instance, HRSRC resource, BOOL mono = FALSE);
