#pragma once
// Bitmap resources of a module as bitmaps compatible with the screen, as
// they are or with the standard greys of button pictures in the current
// button colours of the system.
#include "platform/gdi/GdiTypes.h"

// The bitmap resource (a packed DIB, or a PNG picture) of module as it is;
// null when the resource is missing or damaged.
HBITMAP LoadBitmapResource(HINSTANCE module, LPCWSTR resource);

// Loads the bitmap resource of module (its first 16 colour-table entries
// mapped, or a deeper picture's pixels; platform/mfc/gdi/AfxSysColorBitmap.h).
// Entries of black, dark grey (0x808080), light
// grey (0xC0C0C0) and white become button text, button shadow, button face
// and button highlight; with disabled, the three that would become shadow,
// face or highlight become white and black stays. The result is a bitmap
// compatible with the screen; null when the resource is missing or damaged.
HBITMAP LoadSysColorBitmap(HINSTANCE module, LPCWSTR resource, bool disabled);
