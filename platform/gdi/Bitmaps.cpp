/*
 * Implements the GDI bitmap, DIB and pattern brush calls over cairo image surfaces, whose pixels
 * are handled as 0x00RRGGBB words. A device bitmap lives in its surface alone, while a DIB section
 * also has memory in its own format, which the surface either wraps or mirrors by conversion.
 * Pixel work is bracketed by beginAccess, which brings the memory into the surface, and endAccess,
 * which carries changes back. DIB data passes through a DibLayout, a colour table and the row
 * codec. StretchDIBits and SetDIBitsToDevice hand a packed DIB to the context's recorder, if it
 * has one, instead of drawing.
 */
#include "platform/gdi/Bitmaps.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/DibCodec.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EmfRecorder.h"
#include "platform/gdi/GdiObject.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gdi {

namespace {

// Limits each side separately, not the area; CreateBitmap, CreateCompatibleBitmap and
// createSection refuse anything larger.
constexpr int32_t kMaxSide = 32767;

// Rebuilds the layout from the saved header for each conversion. The masks come from the bitmap's
// own copy, since the saved header has no mask words behind it.
DibLayout sectionLayout(const GdiBitmap& bitmap)
{
    DibLayout layout;
    ReadDibLayout(reinterpret_cast<const BITMAPINFO*>(&bitmap.header), SIZE_MAX, DIB_RGB_COLORS, layout);
    std::memcpy(layout.masks, bitmap.masks, sizeof layout.masks);
    return layout;
}

// Packs each entry as 0x00RRGGBB, the form the row codec takes: red 255, green 128, blue 0 becomes
// 0xFF8000.
std::vector<uint32_t> colorTable(const GdiBitmap& bitmap)
{
    std::vector<uint32_t> colors;
    for (const RGBQUAD& quad : bitmap.colors)
        colors.push_back((static_cast<uint32_t>(quad.rgbRed) << 16) | (static_cast<uint32_t>(quad.rgbGreen) << 8) |
                         quad.rgbBlue);
    return colors;
}

// The section's memory row of image row y (rows counted from the top).
uint8_t* sectionRow(GdiBitmap& bitmap, int32_t y)
{
    // A negative biHeight marks top-down memory. In a bottom-up section 10 rows high, image row 0
    // is stored row 9.
    int32_t stored = bitmap.header.biHeight < 0 ? y : bitmap.height - 1 - y;
    return bitmap.bits + static_cast<size_t>(stored) * bitmap.rowBytes();
}

// Gives the palette's own entries, not a copy, or null when the handle has no context or the
// context no palette.
std::vector<PALETTEENTRY>* paletteOf(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    return dc && dc->state.palette ? &dc->state.palette->entries : nullptr;
}

} // namespace

GdiBitmap::~GdiBitmap()
{
    // The surface goes before the memory, because a wrapping surface still points into bits.
    if (surface)
        Cairo().cairo_surface_destroy(surface);
    std::free(bits);
}

// A 1-bit device bitmap counts as monochrome at once. A 1-bit section does so only when its two
// table entries are pure black and pure white, in either order; CreateCompatibleBitmap picks its
// depth by this answer.
bool GdiBitmap::monochrome() const
{
    if (bitsPixel != 1)
        return false;
    if (!section)
        return true;
    auto isBlack = [](const RGBQUAD& q) { return q.rgbRed == 0 && q.rgbGreen == 0 && q.rgbBlue == 0; };
    auto isWhite = [](const RGBQUAD& q) { return q.rgbRed == 255 && q.rgbGreen == 255 && q.rgbBlue == 255; };
    return colors.size() == 2 && ((isBlack(colors[0]) && isWhite(colors[1])) || (isWhite(colors[0]) && isBlack(colors[1])));
}

uint32_t GdiBitmap::rowBytes() const
{
    return DibRowBytes(width, static_cast<WORD>(bitsPixel));
}

// Makes a bitmap without DIB memory. A failure before registration returns null and lets the
// unique_ptr clean up what was built.
GdiBitmap* GdiBitmap::createDevice(int32_t width, int32_t height, int32_t bitsPixel)
{
    if (!LoadCairoLibrary())
        return nullptr;
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->width = width;
    bitmap->height = height;
    // Just two depths exist for device bitmaps: a request for 16 or 24 bits becomes 32. A 1-bit
    // bitmap has a 32-bit surface as well, and endAccess keeps its pixels black or white.
    bitmap->bitsPixel = bitsPixel == 1 ? 1 : 32;
    bitmap->surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (Cairo().cairo_surface_status(bitmap->surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return static_cast<GdiBitmap*>(RegisterObject(std::move(bitmap)));
}

// Makes a bitmap whose memory has the caller's DIB format. The header, masks and colour table are
// copied, so info is not needed after the call; palette serves only to resolve the colour table.
GdiBitmap* GdiBitmap::createSection(const BITMAPINFO* info, UINT usage, const PALETTEENTRY* palette,
                                    uint32_t paletteSize)
{
    if (!LoadCairoLibrary())
        return nullptr;
    DibLayout layout;
    // Run-length data has no fixed row size, so sectionRow could not address its rows.
    if (!ReadDibLayout(info, SIZE_MAX, usage, layout) || layout.compression == BI_RLE8 ||
        layout.compression == BI_RLE4 || layout.width > kMaxSide || layout.height > kMaxSide)
        return nullptr;
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->width = layout.width;
    bitmap->height = layout.height;
    bitmap->bitsPixel = layout.bitCount;
    bitmap->section = true;
    bitmap->header = info->bmiHeader;
    // Only the plain header is kept, so a longer header passed by the caller must not leave its
    // larger size here.
    bitmap->header.biSize = sizeof(BITMAPINFOHEADER);
    bitmap->header.biSizeImage = static_cast<DWORD>(layout.imageBytes);
    bitmap->header.biClrUsed = layout.bitCount <= 8 ? layout.colorCount : 0;
    std::memcpy(bitmap->masks, layout.masks, sizeof bitmap->masks);
    std::vector<PALETTEENTRY> entries;
    if (palette)
        entries.assign(palette, palette + paletteSize);
    // RGBQUAD stores blue first, so the low byte goes in first: 0xFF8000 becomes blue 0x00, green
    // 0x80, red 0xFF.
    for (uint32_t color : DibColors(info, layout, usage, palette ? &entries : nullptr))
        bitmap->colors.push_back({static_cast<BYTE>(color), static_cast<BYTE>(color >> 8),
                                  static_cast<BYTE>(color >> 16), 0});
    bitmap->bitsSize = layout.imageBytes;
    // Asking for at least one byte makes a null result mean failure, even for an empty image.
    bitmap->bits = static_cast<uint8_t*>(std::calloc(layout.imageBytes ? layout.imageBytes : 1, 1));
    if (!bitmap->bits)
        return nullptr;
    // Only this mask order matches cairo's RGB24 words; 32-bit sections with other masks go
    // through the codec.
    bool standard32 = layout.bitCount == 32 && layout.masks[0] == 0xFF0000 && layout.masks[1] == 0xFF00 &&
                      layout.masks[2] == 0xFF;
    if (standard32) {
        // Rows of 32-bit pixels are cairo's own layout: draw straight into
        // the section's memory (bottom-up rows with a negative stride).
        auto stride = static_cast<int>(layout.rowBytes);
        // For a bottom-up section 3 rows high with 16-byte rows, first is bits + 32 and the stride
        // is -16, so image rows 0, 1 and 2 lie at offsets 32, 16 and 0.
        uint8_t* first = layout.topDown ? bitmap->bits : bitmap->bits + static_cast<size_t>(layout.height - 1) * stride;
        bitmap->surface = Cairo().cairo_image_surface_create_for_data(first, CAIRO_FORMAT_RGB24, layout.width,
                                                                      layout.height, layout.topDown ? stride : -stride);
        bitmap->wrapsBits = true;
    } else {
        bitmap->surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    }
    if (Cairo().cairo_surface_status(bitmap->surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    GdiBitmap* raw = static_cast<GdiBitmap*>(RegisterObject(std::move(bitmap)));
    // Zeroed memory need not be black: in a paletted section index 0 shows the first table colour.
    // Loading the surface now makes it agree with the memory from the start.
    raw->beginAccess();
    raw->endAccess(false);
    return raw;
}

// Makes the surface show what the section's memory holds, since a program can write through the
// bits pointer without any call. It must run before pixels are read or drawn; a device bitmap has
// no second copy and needs nothing.
void GdiBitmap::beginAccess()
{
    // The surface already uses this memory, so cairo only has to be told that the pixels may have
    // changed.
    if (wrapsBits) {
        Cairo().cairo_surface_mark_dirty(surface);
        return;
    }
    if (!section)
        return;
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards.
    Cairo().cairo_surface_flush(surface);
    DibLayout layout = sectionLayout(*this);
    std::vector<uint32_t> colors = colorTable(*this);
    auto* data = reinterpret_cast<uint32_t*>(Cairo().cairo_image_surface_get_data(surface));
    // The stride comes in bytes, and the row arithmetic here counts 32-bit words.
    int32_t stride = Cairo().cairo_image_surface_get_stride(surface) / 4;
    for (int32_t y = 0; y < height; ++y)
        DecodeDibRow(sectionRow(*this, y), layout, colors, data + static_cast<ptrdiff_t>(y) * stride);
    Cairo().cairo_surface_mark_dirty(surface);
}

// Finishes an access begun with beginAccess. Pass true after writing to the surface, or a
// converted section's memory keeps the old pixels and the next beginAccess overwrites the new
// ones. With false, the memory is left exactly as it was.
void GdiBitmap::endAccess(bool changed)
{
    Cairo().cairo_surface_flush(surface);
    if (!changed)
        return;
    auto* data = reinterpret_cast<uint32_t*>(Cairo().cairo_image_surface_get_data(surface));
    int32_t stride = Cairo().cairo_image_surface_get_stride(surface) / 4;
    // Drawing can leave greys or colours in a 1-bit device bitmap; each pixel is forced to white
    // or black here, and GetBitmapBits and CreatePatternBrush count on it when they test for
    // non-zero.
    if (bitsPixel == 1 && !section) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                uint32_t& pixel = data[static_cast<ptrdiff_t>(y) * stride + x];
                pixel = IsLightColor(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF)) ? 0x00FFFFFF : 0;
            }
        Cairo().cairo_surface_mark_dirty(surface);
        return;
    }
    if (!section || wrapsBits)
        return;
    DibLayout layout = sectionLayout(*this);
    std::vector<uint32_t> colors = colorTable(*this);
    for (int32_t y = 0; y < height; ++y)
        EncodeDibRow(data + static_cast<ptrdiff_t>(y) * stride, width, layout, colors, sectionRow(*this, y));
    // The surface keeps what the memory can hold (palette colours).
    beginAccess();
}

} // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int32_t width, int32_t height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || planes != 1 || bitsPerPixel > 32)
        return nullptr;
    // An empty size yields the shared stock bitmap, not a new one, and SetBitmapBits and SetDIBits
    // refuse to write to a stock bitmap.
    if (width == 0 || height == 0)
        return StockBitmap();
    GdiBitmap* bitmap = GdiBitmap::createDevice(width, height, static_cast<int32_t>(bitsPerPixel));
    if (!bitmap)
        return nullptr;
    // Rows are padded to 16 bits: a 1-bit bitmap 10 wide and 4 high takes 2 bytes a row, 8 in all.
    if (bits)
        SetBitmapBits(bitmap, static_cast<DWORD>(((width * static_cast<int32_t>(bitsPerPixel) + 15) / 16) * 2 * height),
                      bits);
    return bitmap;
}

HBITMAP CreateBitmapIndirect(const BITMAP* description)
{
    if (!description)
        return nullptr;
    return CreateBitmap(description->bmWidth, description->bmHeight, description->bmPlanes, description->bmBitsPixel,
                        description->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC handle, int32_t width, int32_t height)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    if (width == 0 || height == 0)
        return StockBitmap();
    // The result is 32 bits deep unless the context is a memory context with a monochrome bitmap
    // selected.
    int32_t depth = 32;
    if (dc->kind == DcKind::Memory && dc->state.bitmap && dc->state.bitmap->monochrome())
        depth = 1;
    return GdiBitmap::createDevice(width, height, depth);
}

// The pixel memory belongs to the bitmap and is freed with it, so the pointer given out must not
// outlive the handle. The last two arguments are not read.
HBITMAP CreateDIBSection(HDC handle, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD)
{
    // Cleared first, so the caller finds null there if creation fails.
    if (bits)
        *bits = nullptr;
    // With DIB_PAL_COLORS the table holds indexes into the context's palette rather than colours,
    // so the palette is needed here.
    std::vector<PALETTEENTRY>* palette = usage == DIB_PAL_COLORS ? paletteOf(handle) : nullptr;
    GdiBitmap* bitmap = GdiBitmap::createSection(info, usage, palette ? palette->data() : nullptr,
                                                 palette ? static_cast<uint32_t>(palette->size()) : 0);
    if (!bitmap)
        return nullptr;
    if (bits)
        *bits = bitmap->bits;
    return bitmap;
}

HBITMAP CreateDIBitmap(HDC handle, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    // The sign of biHeight tells only the row order; the bitmap takes the absolute value.
    LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP bitmap = header->biBitCount == 1 ? CreateBitmap(header->biWidth, height, 1, 1, nullptr)
                                             : CreateCompatibleBitmap(handle ? handle : nullptr, header->biWidth, height);
    // With no context to match, a failed first attempt is repeated as a plain 32-bit bitmap.
    if (!bitmap && !handle)
        bitmap = CreateBitmap(header->biWidth, height, 1, 32, nullptr);
    // The header alone gives an unfilled bitmap; pixels are copied only with CBM_INIT and both
    // bits and info.
    if (bitmap && (init & CBM_INIT) && bits && info)
        SetDIBits(handle, bitmap, 0, static_cast<UINT>(height), bits, info, usage);
    return bitmap;
}

BOOL GetBitmapDimensionEx(HBITMAP handle, SIZE* dimension)
{
    GdiBitmap* bitmap = FindBitmap(handle);
    if (!bitmap || !dimension)
        return FALSE;
    *dimension = bitmap->dimension;
    return TRUE;
}

// Copies the pixels out as 1-bit or 32-bit rows from the top, whatever depth a section's own
// memory has. A null buffer asks for the size needed; otherwise the result is the number of bytes
// written.
LONG GetBitmapBits(HBITMAP handle, LONG size, void* bits)
{
    GdiBitmap* bitmap = FindBitmap(handle);
    if (!bitmap || size < 0)
        return 0;
    int32_t depth = bitmap->bitsPixel == 1 ? 1 : 32;
    // A width of 10 takes 2 bytes a row at depth 1 and 40 at depth 32.
    auto rowBytes = static_cast<size_t>(((bitmap->width * depth + 15) / 16) * 2);
    size_t total = rowBytes * static_cast<size_t>(bitmap->height);
    if (!bits)
        return static_cast<LONG>(total);
    bitmap->beginAccess();
    auto* data = reinterpret_cast<const uint32_t*>(Cairo().cairo_image_surface_get_data(bitmap->surface));
    int32_t stride = Cairo().cairo_image_surface_get_stride(bitmap->surface) / 4;
    auto* out = static_cast<uint8_t*>(bits);
    size_t limit = std::min(total, static_cast<size_t>(size));
    std::vector<uint8_t> row(rowBytes);
    size_t written = 0;
    for (int32_t y = 0; y < bitmap->height && written < limit; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int32_t x = 0; x < bitmap->width; ++x) {
            uint32_t pixel = data[static_cast<ptrdiff_t>(y) * stride + x] & 0x00FFFFFF;
            if (depth == 1) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                if (pixel)
                    row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            } else {
                std::memcpy(row.data() + static_cast<size_t>(x) * 4, &pixel, 4);
            }
        }
        // A buffer that ends inside a row gets the first part of that row.
        size_t part = std::min(rowBytes, limit - written);
        std::memcpy(out + written, row.data(), part);
        written += part;
    }
    bitmap->endAccess(false);
    return static_cast<LONG>(written);
}

// Takes rows in the format that GetBitmapBits gives, top row first, and returns the bytes used.
// Only whole rows count: with 40-byte rows and a size of 100, two rows are set and 80 is returned.
LONG SetBitmapBits(HBITMAP handle, DWORD size, const void* bits)
{
    GdiBitmap* bitmap = FindBitmap(handle);
    if (!bitmap || !bits || bitmap->stock)
        return 0;
    int32_t depth = bitmap->bitsPixel == 1 ? 1 : 32;
    auto rowBytes = static_cast<size_t>(((bitmap->width * depth + 15) / 16) * 2);
    // Needed although the pixels get overwritten: endAccess(true) encodes every row of a converted
    // section, so rows beyond the input must first hold the memory's current content.
    bitmap->beginAccess();
    auto* data = reinterpret_cast<uint32_t*>(Cairo().cairo_image_surface_get_data(bitmap->surface));
    int32_t stride = Cairo().cairo_image_surface_get_stride(bitmap->surface) / 4;
    const auto* in = static_cast<const uint8_t*>(bits);
    size_t used = 0;
    for (int32_t y = 0; y < bitmap->height && used + rowBytes <= size; ++y, used += rowBytes)
        for (int32_t x = 0; x < bitmap->width; ++x) {
            uint32_t pixel;
            if (depth == 1)
                pixel = (in[used + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) ? 0x00FFFFFF : 0;
            else
                std::memcpy(&pixel, in + used + static_cast<size_t>(x) * 4, 4);
            data[static_cast<ptrdiff_t>(y) * stride + x] = pixel & 0x00FFFFFF;
        }
    Cairo().cairo_surface_mark_dirty(bitmap->surface);
    bitmap->endAccess(true);
    return static_cast<LONG>(used);
}

// Converts rows of the bitmap into the format the caller's header asks for and completes that
// header. The result is the number of rows written, or the bitmap's height when bits is null.
int32_t GetDIBits(HDC, HBITMAP bitmapHandle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    GdiBitmap* bitmap = FindBitmap(bitmapHandle);
    if (!bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    // A bit count of 0 is a query: the header is filled in, and without a buffer the call ends
    // there, before any colour table is written.
    if (header.biBitCount == 0) {
        // Describe the bitmap in its own depth.
        header.biWidth = bitmap->width;
        header.biHeight = bitmap->section ? bitmap->header.biHeight : bitmap->height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitmap->bitsPixel);
        header.biCompression = bitmap->section ? bitmap->header.biCompression : BI_RGB;
        header.biSizeImage = DibRowBytes(bitmap->width, header.biBitCount) * static_cast<DWORD>(bitmap->height);
        header.biXPelsPerMeter = 0;
        header.biYPelsPerMeter = 0;
        header.biClrUsed = 0;
        header.biClrImportant = 0;
        if (!bits)
            return bitmap->height;
    }
    if (header.biWidth != bitmap->width && bits)
        return 0;
    header.biWidth = bitmap->width;
    if (header.biHeight == 0)
        header.biHeight = bitmap->height;
    // The caller's height matters only for its sign, which chooses the row order: -5 for a bitmap
    // of 20 rows becomes -20. The part to copy is set by start and lines.
    if (header.biHeight > 0)
        header.biHeight = bitmap->height;
    else
        header.biHeight = -bitmap->height;
    DibLayout layout;
    DWORD compression = header.biCompression;
    if (compression != BI_RGB && compression != BI_BITFIELDS)
        return 0;
    if (!ReadDibLayout(info, SIZE_MAX, DIB_RGB_COLORS, layout))
        return 0;
    header.biSizeImage = static_cast<DWORD>(layout.imageBytes);
    std::vector<uint32_t> colors;
    if (layout.bitCount <= 8) {
        // The section's own table fits only when the depths are equal; otherwise a default table
        // for the requested depth is used.
        bool same = bitmap->section && bitmap->bitsPixel == layout.bitCount;
        colors = same ? colorTable(*bitmap)
                      : (bitmap->bitsPixel == 1 && layout.bitCount == 1 ? DefaultDibColors(1)
                                                                         : DefaultDibColors(layout.bitCount));
        // The table is brought to its full size, 16 entries for 4 bits or 256 for 8, and with
        // DIB_RGB_COLORS the caller's info must have room for all of them.
        colors.resize(size_t{1} << layout.bitCount, 0);
        header.biClrUsed = 0;
        if (usage == DIB_RGB_COLORS) {
            // The table follows the header at its stated size, which may exceed that of
            // BITMAPINFOHEADER.
            auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(info) + header.biSize);
            for (size_t i = 0; i < colors.size(); ++i)
                table[i] = {static_cast<BYTE>(colors[i]), static_cast<BYTE>(colors[i] >> 8),
                            static_cast<BYTE>(colors[i] >> 16), 0};
        }
    }
    if (!bits)
        return bitmap->height;
    if (start >= static_cast<UINT>(bitmap->height))
        return 0;
    // The check above keeps start below the height, so this subtraction cannot wrap.
    lines = std::min(lines, static_cast<UINT>(bitmap->height) - start);
    bitmap->beginAccess();
    auto* data = reinterpret_cast<const uint32_t*>(Cairo().cairo_image_surface_get_data(bitmap->surface));
    int32_t stride = Cairo().cairo_image_surface_get_stride(bitmap->surface) / 4;
    auto* out = static_cast<uint8_t*>(bits);
    for (UINT i = 0; i < lines; ++i) {
        // Rows of a bottom-up DIB count from the bottom.
        UINT stored = start + i;
        // For a bottom-up copy of a 10-row bitmap with start 2, the first row written is image row
        // 7.
        int32_t y = layout.topDown ? static_cast<int32_t>(stored) : bitmap->height - 1 - static_cast<int32_t>(stored);
        // Output is packed from the start of the buffer; the value of start does not shift it.
        EncodeDibRow(data + static_cast<ptrdiff_t>(y) * stride, bitmap->width, layout, colors,
                     out + static_cast<size_t>(i) * layout.rowBytes);
    }
    bitmap->endAccess(false);
    return static_cast<int32_t>(lines);
}

// Decodes the given DIB rows into an image and copies them into the bitmap at their place in the
// whole DIB. The result counts the rows decoded, including those that fall outside the bitmap.
int32_t SetDIBits(HDC handle, HBITMAP bitmapHandle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                  UINT usage)
{
    GdiBitmap* bitmap = FindBitmap(bitmapHandle);
    DibLayout layout;
    if (!bitmap || bitmap->stock || !bits || !ReadDibLayout(info, SIZE_MAX, usage, layout))
        return 0;
    std::vector<uint32_t> colors = DibColors(info, layout, usage, paletteOf(handle));
    PixelImage image;
    // Run-length data has no fixed row size, so its length comes from biSizeImage, and the whole
    // image is decoded with start and lines left aside.
    bool rle = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    size_t available = rle ? static_cast<size_t>(info->bmiHeader.biSizeImage)
                           : static_cast<size_t>(layout.rowBytes) * lines;
    if (!DecodeDibRows(info, layout, colors, bits, available, rle ? 0 : start, rle ? layout.height : lines, image))
        return 0;
    bitmap->beginAccess();
    auto* data = reinterpret_cast<uint32_t*>(Cairo().cairo_image_surface_get_data(bitmap->surface));
    int32_t stride = Cairo().cairo_image_surface_get_stride(bitmap->surface) / 4;
    // A wider DIB is cut at the bitmap's right edge; a narrower one leaves the columns beyond it
    // as they were.
    int32_t width = std::min(bitmap->width, image.width);
    // Image row r holds DIB row (first + rows - 1 - r) of a bottom-up DIB.
    UINT first = rle ? 0 : start;
    for (int32_t r = 0; r < image.height; ++r) {
        // With a bottom-up DIB of 10 rows, start 2 and 3 rows decoded, r = 0 is DIB row 4 and
        // lands on image row 5, while r = 2 is DIB row 2 and lands on image row 7.
        int32_t dibRow = layout.topDown ? static_cast<int32_t>(first) + r
                                        : static_cast<int32_t>(first) + image.height - 1 - r;
        int32_t y = layout.topDown ? dibRow : layout.height - 1 - dibRow;
        if (y < 0 || y >= bitmap->height)
            continue;
        std::memcpy(data + static_cast<ptrdiff_t>(y) * stride, image.pixels.data() + static_cast<size_t>(r) * image.width,
                    static_cast<size_t>(width) * 4);
    }
    Cairo().cairo_surface_mark_dirty(bitmap->surface);
    bitmap->endAccess(true);
    return image.height;
}

// Works on the section selected into a memory context; other contexts and bitmaps give 0, as does
// a section without a table.
UINT GetDIBColorTable(HDC handle, UINT start, UINT count, RGBQUAD* colors)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || dc->kind != DcKind::Memory || !dc->state.bitmap || !dc->state.bitmap->section || !colors)
        return 0;
    const auto& table = dc->state.bitmap->colors;
    if (start >= table.size())
        return 0;
    // Of 16 entries, start 10 and count 20 copy 6.
    UINT copied = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
    std::copy_n(table.begin() + start, copied, colors);
    return copied;
}

UINT SetDIBColorTable(HDC handle, UINT start, UINT count, const RGBQUAD* colors)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || dc->kind != DcKind::Memory || !dc->state.bitmap || !dc->state.bitmap->section || !colors)
        return 0;
    auto& table = dc->state.bitmap->colors;
    if (start >= table.size())
        return 0;
    UINT copied = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
    std::copy_n(colors, copied, table.begin() + start);
    // The memory holds indexes, which stay as they are; decoding them again makes the surface show
    // the new colours. Passing false keeps the old pixels from being encoded back.
    dc->state.bitmap->beginAccess();
    dc->state.bitmap->endAccess(false);
    return copied;
}

namespace {

// The DIB's packed form (header, table, the bits as given) for records.
std::vector<uint8_t> packDib(const BITMAPINFO* info, const DibLayout& layout, const void* bits, size_t bitsSize)
{
    // Header and colour table must lie together behind info, as they are copied in one piece; the
    // bits may come from elsewhere.
    std::vector<uint8_t> packed(layout.headerBytes + bitsSize);
    std::memcpy(packed.data(), info, layout.headerBytes);
    std::memcpy(packed.data() + layout.headerBytes, bits, bitsSize);
    return packed;
}

size_t dibBitsSize(const BITMAPINFO* info, const DibLayout& layout)
{
    // For run-length data only the header knows the size; otherwise it follows from the rows.
    bool rle = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    return rle ? info->bmiHeader.biSizeImage : layout.imageBytes;
}

} // namespace

// Draws a DIB rectangle scaled to the destination, or records it. Bits may be null only for a
// raster operation that uses no source. Success returns the source height without its sign.
int32_t StretchDIBits(HDC handle, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xSource,
                      int32_t ySource, int32_t sourceWidth, int32_t sourceHeight, const void* bits,
                      const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = FindDC(handle);
    DibLayout layout;
    if (!dc || !ReadDibLayout(info, SIZE_MAX, usage, layout) || (!bits && RopUsesSource(rop)))
        return 0;
    size_t bitsSize = dibBitsSize(info, layout);
    if (dc->recorder) {
        // The recorder receives the rectangle in logical units; toDevice is applied only on the
        // drawing path below.
        RECT destination{x, y, x + width, y + height};
        dc->recorder->stretchDib(*dc, destination, xSource, ySource, sourceWidth, sourceHeight,
                                 packDib(info, layout, bits, bitsSize), usage, rop);
        return sourceHeight < 0 ? -sourceHeight : sourceHeight;
    }
    PixelImage image;
    std::vector<uint32_t> colors = DibColors(info, layout, usage, paletteOf(handle));
    if (bits && !DecodeDibRows(info, layout, colors, bits, bitsSize, 0, static_cast<uint32_t>(layout.height), image))
        return 0;
    // The source rectangle's y counts from the bottom row of a bottom-up DIB.
    LONG top = layout.topDown ? ySource : layout.height - ySource - sourceHeight;
    // For a bottom-up DIB 100 rows high, a ySource of 10 and a sourceHeight of 30 give a top of
    // 60.
    SourcePixels source{image.width, image.height, image.pixels.data(), image.width, image.monochrome, dc->state.bkColor};
    POINT corner = dc->toDevice(x, y);
    // Both corners are mapped and their difference gives the size, so the context's scaling
    // applies and a flipped axis yields a negative extent.
    POINT far = dc->toDevice(x + width, y + height);
    if (!Blit(*dc, corner.x, corner.y, far.x - corner.x, far.y - corner.y, bits ? &source : nullptr, xSource, top,
              sourceWidth, sourceHeight, rop))
        return 0;
    return sourceHeight < 0 ? -sourceHeight : sourceHeight;
}

int32_t SetDIBitsToDevice(HDC handle, int32_t x, int32_t y, DWORD width, DWORD height, int32_t xSource,
                          int32_t ySource, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                          UINT usage)
{
    DeviceContext* dc = FindDC(handle);
    DibLayout layout;
    if (!dc || !bits || !ReadDibLayout(info, SIZE_MAX, usage, layout) || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return 0;
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)
        return 0;
    if (startScan >= static_cast<UINT>(layout.height))
        return 0;
    // Comes after the startScan check, which keeps the subtraction from wrapping. From here on
    // scanLines is the clipped count, which sizes the data and is also the result.
    scanLines = std::min(scanLines, static_cast<UINT>(layout.height) - startScan);
    size_t bitsSize = static_cast<size_t>(layout.rowBytes) * scanLines;
    if (dc->recorder) {
        dc->recorder->dibToDevice(*dc, x, y, static_cast<int32_t>(width), static_cast<int32_t>(height), xSource,
                                  ySource, startScan, scanLines, packDib(info, layout, bits, bitsSize), usage);
        return static_cast<int32_t>(scanLines);
    }
    std::vector<uint32_t> colors = DibColors(info, layout, usage, paletteOf(handle));
    PixelImage band;
    // The buffer begins with row startScan itself, so decoding starts at 0 and the band's place in
    // the DIB is worked out below.
    if (!DecodeDibRows(info, layout, colors, bits, bitsSize, 0, scanLines, band))
        return 0;
    // The band holds DIB rows [startScan, startScan + scanLines); draw the
    // part of the source rectangle inside it, one device pixel per pixel.
    auto w = static_cast<LONG>(width), h = static_cast<LONG>(height);
    LONG sourceTopRow = layout.topDown ? ySource : layout.height - ySource - h; // image row of the rectangle's top
    LONG bandTopRow = layout.topDown ? static_cast<LONG>(startScan)
                                     : layout.height - static_cast<LONG>(startScan) - static_cast<LONG>(scanLines);
    // With a bottom-up DIB 100 high, ySource 0, h 100, startScan 20 and 10 lines, the rectangle
    // starts at row 0 and the band at row 70. Rows 70 to 79 are drawn, 70 pixels below the origin,
    // from band row 0.
    LONG first = std::max(sourceTopRow, bandTopRow);
    LONG last = std::min(sourceTopRow + h, bandTopRow + static_cast<LONG>(scanLines));
    // A band outside the source rectangle draws nothing but still counts as handled, so a caller
    // that sends an image band by band does not see an error.
    if (first >= last)
        return static_cast<int32_t>(scanLines);
    SourcePixels source{band.width, band.height, band.pixels.data(), band.width, band.monochrome, dc->state.bkColor};
    POINT origin = dc->toDevice(x, y);
    if (!Blit(*dc, origin.x, origin.y + (first - sourceTopRow), w, last - first, &source, xSource, first - bandTopRow,
              w, last - first, SRCCOPY))
        return 0;
    return static_cast<int32_t>(scanLines);
}

// Copies the bitmap's pixels into the brush, so later drawing on the bitmap does not alter the
// stored pattern. The brush carries the pattern twice, as pixels and as a packed DIB.
HBRUSH CreatePatternBrush(HBITMAP handle)
{
    GdiBitmap* bitmap = FindBitmap(handle);
    if (!bitmap)
        return nullptr;
    GdiBrush* brush = NewObject<GdiBrush>();
    brush->style = BS_PATTERN;
    brush->patternBitmap = handle;
    brush->patternWidth = bitmap->width;
    brush->patternHeight = bitmap->height;
    // A monochrome pattern stores 0 and 1 rather than colours; a 1-bit section is excluded and
    // keeps the colours of its table.
    brush->monochromePattern = bitmap->bitsPixel == 1 && !bitmap->section;
    bitmap->beginAccess();
    auto* data = reinterpret_cast<const uint32_t*>(Cairo().cairo_image_surface_get_data(bitmap->surface));
    int32_t stride = Cairo().cairo_image_surface_get_stride(bitmap->surface) / 4;
    for (int32_t y = 0; y < bitmap->height; ++y)
        for (int32_t x = 0; x < bitmap->width; ++x) {
            uint32_t pixel = data[static_cast<ptrdiff_t>(y) * stride + x] & 0x00FFFFFF;
            brush->pattern.push_back(brush->monochromePattern ? (pixel ? 1u : 0u) : pixel);
        }
    bitmap->endAccess(false);
    brush->packedDib = PackDib24(brush->pattern.data(), brush->patternWidth, brush->patternHeight, brush->patternWidth);
    if (brush->monochromePattern) {
        // The values 0 and 1 would both come out nearly black in a 24-bit DIB, so they are spread
        // to black and white, and this DIB replaces the one packed above.
        std::vector<uint32_t> shown(brush->pattern.size());
        for (size_t i = 0; i < shown.size(); ++i)
            shown[i] = brush->pattern[i] ? 0x00FFFFFF : 0;
        brush->packedDib = PackDib24(shown.data(), brush->patternWidth, brush->patternHeight, brush->patternWidth);
    }
    return brush;
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage)
{
    const auto* info = static_cast<const BITMAPINFO*>(packedDib);
    DibLayout layout;
    if (!info || !ReadDibLayout(info, SIZE_MAX, usage, layout) || layout.width > 4096 || layout.height > 4096)
        return nullptr;
    // No context takes part here, so there is no palette to resolve DIB_PAL_COLORS indexes with.
    std::vector<uint32_t> colors = DibColors(info, layout, usage, nullptr);
    PixelImage image;
    size_t bitsSize = dibBitsSize(info, layout);
    // In a packed DIB the bits follow the header and colour table directly.
    const auto* bits = static_cast<const uint8_t*>(packedDib) + layout.headerBytes;
    if (!DecodeDibRows(info, layout, colors, bits, bitsSize, 0, static_cast<uint32_t>(layout.height), image))
        return nullptr;
    GdiBrush* brush = NewObject<GdiBrush>();
    brush->style = BS_DIBPATTERNPT;
    brush->patternWidth = image.width;
    brush->patternHeight = image.height;
    brush->pattern = std::move(image.pixels);
    // The brush keeps its own copy, so the caller may release its packed DIB after the call.
    brush->packedDib = packDib(info, layout, bits, bitsSize);
    return brush;
}
