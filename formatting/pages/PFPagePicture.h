#pragma once
// The pictures a page is shown as in small: a 24-bit bitmap to draw the
// page into, and its reduction to a palette of at most 236 colours that
// the report keeps as its preview picture.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

namespace PFPagePicture {

constexpr uint32_t PaletteColours = 236;

// A bottom-up 24-bit DIB section of the size, its pixels black. 14594
// when it cannot be made (a size below 1 included).
[[nodiscard]] uint32_t CreateBitmap(int32_t width, int32_t height, HBITMAP& bitmap);
// An 8-bit DIB section of the same size whose palette the colours of
// `source` (a 24-bit DIB section) are reduced to, each pixel the nearest
// palette colour. 14594 when it cannot be made or `source` is no 24-bit
// DIB section.
[[nodiscard]] uint32_t QuantizeBitmap(HBITMAP source, HBITMAP& quantized);

} // namespace PFPagePicture
