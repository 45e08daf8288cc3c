/*
 * Turns device-independent bitmaps into 32-bit 0xRRGGBB pixels and back. ReadDibLayout comes
 * first: it checks the header and derives the row size, masks, colour count and header length on
 * which the other steps rely without checking them again. DibColors then resolves the colour
 * table, and DecodeDibRows uses both to fill a top-down image, through DecodeDibRow for plain rows
 * or decodeRle for run-length data. EncodeDibRow is the reverse for one row, and PackDib24 builds
 * a whole 24-bit bitmap from it. No state is kept between calls.
 */
#include "platform/gdi/DibCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace gdi {

namespace {

// Limits the uncompressed size to 1 GiB. As a height is at least 1, any row size that passes also
// fits the 32-bit rowBytes.
constexpr size_t kMaxImageBytes = size_t{1} << 30;

uint32_t rgbOf(const RGBQUAD& quad)
{
    return (static_cast<uint32_t>(quad.rgbRed) << 16) | (static_cast<uint32_t>(quad.rgbGreen) << 8) | quad.rgbBlue;
}

// Position of the lowest set bit, so 0x03E0 gives 5. An empty mask must leave early, because the
// loop below would find no bit to stop at.
int shiftOf(DWORD mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    return shift;
}

// Each pass clears the lowest set bit, so the loop runs once per set bit: 0x7C00 takes five
// passes.
int bitsOf(DWORD mask)
{
    int count = 0;
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

// A masked field scaled to 8 bits.
uint32_t expand(uint32_t value, DWORD mask)
{
    if (!mask)
        return 0;
    int bits = bitsOf(mask);
    uint32_t field = (value & mask) >> shiftOf(mask);
    // Wide fields keep their top 8 bits. This branch also keeps the shift by bits below under 32.
    if (bits >= 8)
        return field >> (bits - 8);
    uint32_t max = (1u << bits) - 1;
    // Adding half of max rounds to nearest, and a full field becomes exactly 255. For five bits,
    // 16 gives (16 * 255 + 15) / 31 = 132.
    return (field * 255 + max / 2) / max;
}

// Counterpart of expand for one 8-bit component. Narrow fields drop low bits instead of rounding:
// 132 in five bits is 132 >> 3 = 16, the value expand started from.
uint32_t pack(uint32_t component, DWORD mask)
{
    if (!mask)
        return 0;
    int bits = bitsOf(mask);
    uint32_t field = bits >= 8 ? component << (bits - 8) : component >> (8 - bits);
    return (field << shiftOf(mask)) & mask;
}

// Index of the table colour with the smallest squared RGB distance. The strict comparison lets the
// first of equally near entries win, and an empty table gives 0.
uint32_t nearest(const std::vector<uint32_t>& colors, uint32_t pixel)
{
    uint32_t best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < colors.size(); ++i) {
        // Widening to signed 64 bits before subtracting keeps negative differences; in uint32_t
        // they would wrap to huge values.
        int64_t dr = static_cast<int64_t>((colors[i] >> 16) & 0xFF) - ((pixel >> 16) & 0xFF);
        int64_t dg = static_cast<int64_t>((colors[i] >> 8) & 0xFF) - ((pixel >> 8) & 0xFF);
        int64_t db = static_cast<int64_t>(colors[i] & 0xFF) - (pixel & 0xFF);
        int64_t distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint32_t>(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

// Run-length encoded 8- or 4-bit images into bottom-up index rows; false
// when a run or delta leaves the image or the data ends early.
bool decodeRle(const uint8_t* data, size_t size, const DibLayout& layout, std::vector<uint8_t>& indexes)
{
    auto width = static_cast<size_t>(layout.width);
    auto height = static_cast<size_t>(layout.height);
    // Pixels that the stream skips by a delta or an early end of line keep index 0.
    indexes.assign(width * height, 0);
    bool four = layout.compression == BI_RLE4;
    size_t x = 0, y = 0, at = 0;
    // Writes one index and moves right. Outside the image nothing is stored, but x still advances,
    // so a long run cannot spill into the next row.
    auto put = [&](uint8_t value) {
        if (x < width && y < height)
            indexes[y * width + x] = value;
        ++x;
    };
    // Codes come in byte pairs: a count above 0 repeats the value, and a count of 0 makes the
    // second byte an escape or the length of a literal run.
    while (at + 1 < size) {
        uint8_t count = data[at];
        uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            // In 4-bit data the value holds two alternating pixels, high half first: count 5 with
            // 0x12 gives 1 2 1 2 1.
            for (uint8_t i = 0; i < count; ++i)
                put(four ? static_cast<uint8_t>(i % 2 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        // End of line: back to the left edge, one row up.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (at + 1 >= size)
                return false;
            // A delta moves right and up from the current position; x is not reset.
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {
            // Escape values from 3 up are a count of literal pixels. Two 4-bit pixels share a
            // byte, so 5 pixels take 3 bytes.
            size_t bytes = four ? (value + 1u) / 2 : value;
            if (at + bytes > size)
                return false;
            for (uint8_t i = 0; i < value; ++i)
                put(four ? static_cast<uint8_t>(i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4)
                         : data[at + i]);
            // Literal runs are padded to an even length, so those 3 bytes advance the position by
            // 4. Without this the next code would be read one byte early.
            at += (bytes + 1) & ~size_t{1};
        }
        // y may equal height, since an end of line can follow the last row before the
        // end-of-bitmap code.
        if (y > height)
            return false;
    }
    return true;
}

} // namespace

bool ReadDibLayout(const BITMAPINFO* info, size_t infoSize, UINT usage, DibLayout& layout)
{
    if (!info || infoSize < sizeof(BITMAPINFOHEADER))
        return false;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // The smallest LONG is refused because its negation, needed for a top-down height, does not
    // fit a LONG.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > infoSize || header.biWidth <= 0 ||
        header.biHeight == 0 || header.biHeight == std::numeric_limits<LONG>::min() || header.biPlanes != 1)
        return false;
    layout = DibLayout{};
    layout.width = header.biWidth;
    layout.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    layout.topDown = header.biHeight < 0;
    layout.bitCount = header.biBitCount;
    layout.compression = header.biCompression;
    switch (header.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    bool rle = header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4;
    if (header.biCompression == BI_BITFIELDS && header.biBitCount != 16 && header.biBitCount != 32)
        return false;
    // Each run-length format has one depth. Top-down run-length images are refused, and
    // DecodeDibRows relies on that when it flips the decoded rows.
    if ((header.biCompression == BI_RLE8 && header.biBitCount != 8) ||
        (header.biCompression == BI_RLE4 && header.biBitCount != 4) || (rle && layout.topDown))
        return false;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS && !rle)
        return false;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 = 12
    // bytes. In 64 bits neither this nor the product with the height can overflow.
    uint64_t rowBytes = (static_cast<uint64_t>(layout.width) * header.biBitCount + 31) / 32 * 4;
    uint64_t imageBytes = rowBytes * static_cast<uint64_t>(layout.height);
    if (imageBytes > kMaxImageBytes)
        return false;
    layout.rowBytes = static_cast<uint32_t>(rowBytes);
    layout.imageBytes = static_cast<size_t>(imageBytes);
    if (header.biBitCount <= 8) {
        uint32_t full = 1u << header.biBitCount;
        // A count of 0, or one beyond what the depth can index, means the full table.
        layout.colorCount = header.biClrUsed && header.biClrUsed < full ? header.biClrUsed : full;
    } else {
        // Deeper images do not index their table; it is counted only so that headerBytes steps
        // over it to the pixels.
        layout.colorCount = header.biClrUsed <= 256 ? header.biClrUsed : 0;
    }
    // Headers shorter than 52 bytes are followed by three separate 4-byte masks, while longer ones
    // already include them in biSize.
    size_t masksAfter = header.biCompression == BI_BITFIELDS && header.biSize < 52 ? 12 : 0;
    // Palette-relative tables hold 16-bit indexes instead of RGBQUADs.
    size_t entry = usage == DIB_PAL_COLORS ? 2 : 4;
    size_t total = header.biSize + masksAfter + layout.colorCount * entry;
    if (total > infoSize || total > std::numeric_limits<uint32_t>::max())
        return false;
    layout.headerBytes = static_cast<uint32_t>(total);
    if (header.biCompression == BI_BITFIELDS) {
        // One offset serves both cases: the masks follow a 40-byte header directly, and longer
        // headers have them as fields at the same place.
        std::memcpy(layout.masks, reinterpret_cast<const uint8_t*>(info) + sizeof(BITMAPINFOHEADER),
                    sizeof layout.masks);
        if (!layout.masks[0] && !layout.masks[1] && !layout.masks[2])
            return false;
    } else if (header.biBitCount == 16) {
        // Plain 16-bit pixels carry five bits per component; the top bit is in no mask and is
        // ignored.
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    } else if (header.biBitCount == 32) {
        layout.masks[0] = 0xFF0000;
        layout.masks[1] = 0x00FF00;
        layout.masks[2] = 0x0000FF;
    }
    return true;
}

// Needs a layout that ReadDibLayout filled from the same info and usage, since that call proved
// that the table lies within the buffer. Depths above 8 give an empty list.
std::vector<uint32_t> DibColors(const BITMAPINFO* info, const DibLayout& layout, UINT usage,
                                const std::vector<PALETTEENTRY>* palette)
{
    std::vector<uint32_t> colors;
    if (layout.bitCount > 8)
        return colors;
    size_t masksAfter = layout.compression == BI_BITFIELDS && info->bmiHeader.biSize < 52 ? 12 : 0;
    const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize + masksAfter;
    colors.reserve(layout.colorCount);
    for (uint32_t i = 0; i < layout.colorCount; ++i) {
        if (usage == DIB_PAL_COLORS) {
            uint16_t index;
            std::memcpy(&index, table + i * 2, sizeof index);
            // An index outside the palette, or no palette at all, gives black.
            PALETTEENTRY entry{};
            if (palette && index < palette->size())
                entry = (*palette)[index];
            colors.push_back((static_cast<uint32_t>(entry.peRed) << 16) |
                             (static_cast<uint32_t>(entry.peGreen) << 8) | entry.peBlue);
        } else {
            RGBQUAD quad;
            std::memcpy(&quad, table + i * 4, sizeof quad);
            colors.push_back(rgbOf(quad));
        }
    }
    return colors;
}

void DecodeDibRow(const uint8_t* row, const DibLayout& layout, const std::vector<uint32_t>& colors, uint32_t* pixels)
{
    // A short table may leave some indexes without a colour; those become black.
    auto color = [&](uint32_t index) { return index < colors.size() ? colors[index] : 0u; };
    // One choice of depth per row: the pictures a page draws are large.
    const int32_t width = layout.width;
    switch (layout.bitCount) {
    case 1:
        for (int32_t x = 0; x < width; ++x)
            pixels[x] = color((row[x / 8] >> (7 - x % 8)) & 1);
        break;
    case 4:
        for (int32_t x = 0; x < width; ++x)
            pixels[x] = color(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
        break;
    case 8:
        for (int32_t x = 0; x < width; ++x)
            pixels[x] = color(row[x]);
        break;
    case 16:
        for (int32_t x = 0; x < width; ++x) {
            // The value is put together low byte first, the order in which a DIB stores it.
            uint32_t value = row[x * 2] | (static_cast<uint32_t>(row[x * 2 + 1]) << 8);
            pixels[x] = (expand(value, layout.masks[0]) << 16) | (expand(value, layout.masks[1]) << 8) |
                        expand(value, layout.masks[2]);
        }
        break;
    case 24:
        for (int32_t x = 0; x < width; ++x)
            pixels[x] = (static_cast<uint32_t>(row[x * 3 + 2]) << 16) | (static_cast<uint32_t>(row[x * 3 + 1]) << 8) |
                        row[x * 3];
        break;
    default:
        // The usual masks are the bytes of the colour as they lie.
        if (layout.masks[0] == 0xFF0000 && layout.masks[1] == 0x00FF00 && layout.masks[2] == 0x0000FF) {
            for (int32_t x = 0; x < width; ++x) {
                uint32_t value;
                std::memcpy(&value, row + x * 4, sizeof value);
                // The fourth byte is cleared, so pixels compare equal to plain 0xRRGGBB values.
                pixels[x] = value & 0x00FFFFFF;
            }
            break;
        }
        for (int32_t x = 0; x < width; ++x) {
            uint32_t value;
            std::memcpy(&value, row + x * 4, sizeof value);
            pixels[x] = (expand(value, layout.masks[0]) << 16) | (expand(value, layout.masks[1]) << 8) |
                        expand(value, layout.masks[2]);
        }
        break;
    }
}

void EncodeDibRow(const uint32_t* pixels, int32_t width, const DibLayout& layout, const std::vector<uint32_t>& colors,
                  uint8_t* row)
{
    // The 1- and 4-bit cases OR pixels into the row, so it must start at zero; this also zeroes
    // the padding. The caller's buffer must hold rowBytes bytes.
    std::memset(row, 0, layout.rowBytes);
    // The table search runs once per distinct colour in the row, not once per pixel.
    std::unordered_map<uint32_t, uint32_t> cache;
    auto index = [&](uint32_t pixel) {
        // The top byte is dropped first so that it cannot split one colour into several cache
        // entries.
        pixel &= 0x00FFFFFF;
        auto found = cache.find(pixel);
        if (found != cache.end())
            return found->second;
        uint32_t chosen = nearest(colors, pixel);
        cache.emplace(pixel, chosen);
        return chosen;
    };
    for (int32_t x = 0; x < width && x < layout.width; ++x) {
        uint32_t pixel = pixels[x];
        uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        switch (layout.bitCount) {
        case 1:
            row[x / 8] = static_cast<uint8_t>(row[x / 8] | (index(pixel) & 1) << (7 - x % 8));
            break;
        case 4:
            row[x / 2] = static_cast<uint8_t>(row[x / 2] | (x % 2 ? index(pixel) & 0x0F : (index(pixel) & 0x0F) << 4));
            break;
        case 8:
            row[x] = static_cast<uint8_t>(index(pixel));
            break;
        case 16: {
            uint32_t value = pack(r, layout.masks[0]) | pack(g, layout.masks[1]) | pack(b, layout.masks[2]);
            row[x * 2] = static_cast<uint8_t>(value);
            row[x * 2 + 1] = static_cast<uint8_t>(value >> 8);
            break;
        }
        case 24:
            row[x * 3] = static_cast<uint8_t>(b);
            row[x * 3 + 1] = static_cast<uint8_t>(g);
            row[x * 3 + 2] = static_cast<uint8_t>(r);
            break;
        default: {
            uint32_t value = pack(r, layout.masks[0]) | pack(g, layout.masks[1]) | pack(b, layout.masks[2]);
            std::memcpy(row + x * 4, &value, sizeof value);
            break;
        }
        }
    }
}

bool DecodeDibRows(const BITMAPINFO*, const DibLayout& layout, const std::vector<uint32_t>& colors,
                   const void* bits, size_t bitsSize, uint32_t firstRow, uint32_t rows, PixelImage& image)
{
    // firstRow equal to the height is accepted and gives an image of no rows.
    if (!bits || firstRow > static_cast<uint32_t>(layout.height))
        return false;
    // Rows beyond the image are cut off: 5 rows from row 8 of a 10-row image become 2.
    rows = std::min(rows, static_cast<uint32_t>(layout.height) - firstRow);
    image.width = layout.width;
    image.height = static_cast<int32_t>(rows);
    image.pixels.assign(static_cast<size_t>(layout.width) * rows, 0);
    // Set only for a two-entry table of pure black and white, in either order.
    image.monochrome = layout.bitCount == 1 && colors.size() == 2 &&
                       ((colors[0] == 0 && colors[1] == 0xFFFFFF) || (colors[0] == 0xFFFFFF && colors[1] == 0));
    const auto* data = static_cast<const uint8_t*>(bits);
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
        std::vector<uint8_t> indexes;
        // Run-length rows have no fixed size, so bits must be the whole stream, and the wanted
        // rows are picked after decoding everything.
        if (!decodeRle(data, bitsSize, layout, indexes))
            return false;
        for (uint32_t r = 0; r < rows; ++r) {
            uint32_t stored = firstRow + r; // from the bottom
            // The lowest stored row goes to the bottom of the image: with firstRow 4 and rows 3,
            // stored rows 4, 5 and 6 land on 2, 1 and 0.
            uint32_t target = rows - 1 - r;
            for (int32_t x = 0; x < layout.width; ++x) {
                uint8_t value = indexes[static_cast<size_t>(stored) * layout.width + x];
                image.pixels[static_cast<size_t>(target) * layout.width + x] = value < colors.size() ? colors[value] : 0;
            }
        }
        return true;
    }
    // Unlike the run-length case, bits starts here at the first wanted row and needs to hold only
    // the requested rows.
    if (bitsSize < static_cast<size_t>(layout.rowBytes) * rows)
        return false;
    for (uint32_t r = 0; r < rows; ++r) {
        uint32_t target = layout.topDown ? r : rows - 1 - r;
        DecodeDibRow(data + static_cast<size_t>(r) * layout.rowBytes, layout, colors,
                     image.pixels.data() + static_cast<size_t>(target) * layout.width);
    }
    return true;
}

// Expects header, masks, colour table and pixels in one block. The whole size is given as
// infoSize, so a successful layout ensures headerBytes <= size and the subtraction below cannot
// wrap.
bool DecodePackedDib(const uint8_t* data, size_t size, PixelImage& image)
{
    DibLayout layout;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(data);
    if (!data || !ReadDibLayout(info, size, DIB_RGB_COLORS, layout))
        return false;
    std::vector<uint32_t> colors = DibColors(info, layout, DIB_RGB_COLORS, nullptr);
    return DecodeDibRows(info, layout, colors, data + layout.headerBytes, size - layout.headerBytes, 0,
                         static_cast<uint32_t>(layout.height), image);
}

// Depths other than 1, 4 and 8 have no table and give an empty list.
std::vector<uint32_t> DefaultDibColors(WORD bitCount)
{
    std::vector<uint32_t> colors;
    if (bitCount == 1)
        return {0x000000, 0xFFFFFF};
    if (bitCount == 4) {
        static constexpr uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                             0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                             0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        return {std::begin(vga), std::end(vga)};
    }
    if (bitCount == 8) {
        // A 6 x 6 x 6 colour cube, then greys.
        for (uint32_t r = 0; r < 6; ++r)
            for (uint32_t g = 0; g < 6; ++g)
                for (uint32_t b = 0; b < 6; ++b)
                    colors.push_back((r * 51) << 16 | (g * 51) << 8 | b * 51);
        for (uint32_t i = 0; colors.size() < 256; ++i) {
            // The cube fills 216 entries, leaving 40 greys; i runs from 0 to 39, so they span 0 to
            // 255.
            uint32_t grey = (i * 255) / 39;
            colors.push_back(grey << 16 | grey << 8 | grey);
        }
    }
    return colors;
}

// The result starts with the info header, without a file header, in the form DecodePackedDib
// reads. stride is the distance between source rows in pixels, not bytes.
std::vector<uint8_t> PackDib24(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    DibLayout layout;
    // Only the fields that EncodeDibRow reads for 24 bits matter here; masks and colours play no
    // part at this depth.
    layout.width = width;
    layout.height = height;
    layout.bitCount = 24;
    layout.rowBytes = static_cast<uint32_t>((static_cast<uint64_t>(width) * 24 + 31) / 32 * 4);
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(layout.rowBytes) * height);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = layout.rowBytes * static_cast<DWORD>(height);
    std::memcpy(dib.data(), &header, sizeof header);
    for (int32_t y = 0; y < height; ++y)
        EncodeDibRow(pixels + static_cast<ptrdiff_t>(y) * stride, width, layout, {},
                     dib.data() + sizeof header + static_cast<size_t>(height - 1 - y) * layout.rowBytes);
    return dib;
}

} // namespace gdi
