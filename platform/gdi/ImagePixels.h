#pragma once
// The pixels of the bitmap selected into a memory context, lent for a
// moment, as a real display copies them onto the screen: the same pixels a
// PNG of the context holds.
#include "platform/gdi/GdiTypes.h"

#include <functional>

// Calls `use` with the pixels (rows of 32-bit 0x00RRGGBB values in native
// byte order, top row first, `stride` bytes apart), valid only during the
// call; false, without calling it, for a context that is no memory context
// with a bitmap.
bool WithImagePixels(HDC dc,
                     const std::function<void(const unsigned char* data, int width, int height, int stride)>& use);
