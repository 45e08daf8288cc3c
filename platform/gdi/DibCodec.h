#pragma once
// Reading and writing device-independent bitmaps: the header, its colour
// table and the rows of pixels in every depth the layer takes.
#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi {

// A DIB's layout as its header gives it, checked.
struct DibLayout {
    int32_t width = 0;
    int32_t height = 0;   // rows, always positive
    bool topDown = false;
    WORD bitCount = 0;
    DWORD compression = BI_RGB;
    uint32_t colorCount = 0; // entries of the colour table
    uint32_t headerBytes = 0; // header, masks and colour table
    uint32_t rowBytes = 0;
    size_t imageBytes = 0;
    DWORD masks[3] = {};
};

// False for a header this layer does not draw, one whose sizes overflow, or
// one (with its masks and table) longer than infoSize bytes.
bool ReadDibLayout(const BITMAPINFO* info, size_t infoSize, UINT usage, DibLayout& layout);

// Pixels as 0x00RRGGBB, top row first.
struct PixelImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    bool monochrome = false; // a 1-bit image of black and white
};

// The colour table as pixels; DIB_PAL_COLORS indexes look up palette.
std::vector<uint32_t> DibColors(const BITMAPINFO* info, const DibLayout& layout, UINT usage,
                                const std::vector<PALETTEENTRY>* palette);

// Decodes rows [firstRow, firstRow + rows) counted in the DIB's own storage
// order (bottom-up DIBs from the bottom); bits hold just those rows. The
// image holds them top row first.
bool DecodeDibRows(const BITMAPINFO* info, const DibLayout& layout, const std::vector<uint32_t>& colors,
                   const void* bits, size_t bitsSize, uint32_t firstRow, uint32_t rows, PixelImage& image);

// A whole packed DIB (header, table, bits in one block, as metafiles and
// clipboards carry them).
bool DecodePackedDib(const uint8_t* data, size_t size, PixelImage& image);

// Encodes one row of pixels into the depth of layout; colours is the table
// for depths up to 8.
void EncodeDibRow(const uint32_t* pixels, int32_t width, const DibLayout& layout, const std::vector<uint32_t>& colors,
                  uint8_t* row);
void DecodeDibRow(const uint8_t* row, const DibLayout& layout, const std::vector<uint32_t>& colors, uint32_t* pixels);

// The standard table the layer writes for a depth when it chooses the
// colours itself.
std::vector<uint32_t> DefaultDibColors(WORD bitCount);

// A packed DIB of pixels in 24 bits, bottom-up.
std::vector<uint8_t> PackDib24(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride);

} // namespace gdi
