#pragma once
// The system's own small pictures, drawn here in the system colours as they
// are when asked for: LoadBitmapW with no instance and an OBM_ number.
#include "platform/gdi/GdiTypes.h"

// The size grip drawn in the bottom-right corner of a window that can be resized.
constexpr UINT OBM_SIZE = 32766;
// Its width and height in pixels.
constexpr int32_t SystemSizeGripSide = 13;

// A new bitmap of the system picture `name` (MAKEINTRESOURCEW of an OBM_
// number) when `instance` is null; the caller deletes it. Null for another
// number, and for an instance's bitmaps, which no resource table here holds.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
