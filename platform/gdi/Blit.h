#pragma once
// Block transfers onto a context's surface: every raster operation on exact
// pixels, and the ones a vector surface can express drawn with cairo.
#include "platform/gdi/DeviceContextObject.h"

#include <cstdint>

namespace gdi {

// Source pixels as 0x00RRGGBB rows.
struct SourcePixels {
    int32_t width = 0;
    int32_t height = 0;
    const uint32_t* pixels = nullptr;
    int32_t stride = 0;      // in pixels
    bool monochrome = false; // drawn in the destination's text and background colours
    COLORREF background = 0xFFFFFF; // the source context's background, for colour to monochrome
};

// Whether the operation reads the source / the pattern.
bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);

// Transfers the source rectangle onto the destination rectangle (device
// units of dc; negative sizes mirror), stretching as the context's stretch
// mode says. source may be null for operations without a source.
bool Blit(DeviceContext& dc, LONG x, LONG y, LONG width, LONG height, const SourcePixels* source, LONG xSource,
          LONG ySource, LONG sourceWidth, LONG sourceHeight, DWORD rop);

} // namespace gdi
