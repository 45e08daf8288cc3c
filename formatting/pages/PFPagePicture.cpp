/*
 * Makes the 24-bit bitmap a page is drawn into and reduces such a bitmap to an 8-bit one with its
 * own palette. For the reduction the quantizer chooses the colours, they are copied behind the new
 * section's header, and each pixel is then rewritten as a palette index through a memo in front of
 * the full table search. Either result belongs to the caller; on failure its handle is null.
 */
#include "formatting/pages/PFPagePicture.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/images/CSQuantizer.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/GdiObjects.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t PictureMemoryFull = 14594;
// The quantizer's tree depth: every bit of each channel.
constexpr uint32_t ColourBits = 8;

// For a bitmap that is no DIB section GetObjectW fills only the shorter BITMAP and returns that
// size, so the comparison of sizes tells the two apart.
bool readSection(HBITMAP bitmap, DIBSECTION& section)
{
    return bitmap && GetObjectW(bitmap, sizeof section, &section) == static_cast<int32_t>(sizeof section)
        && section.dsBm.bmBits;
}

uint8_t nearestEntry(const std::vector<RGBQUAD>& table, const uint8_t* bgr)
{
    uint32_t best = 0;
    // The largest distance is 3 * 255 * 255 = 195075, so the first entry always beats this start
    // value. The strict comparison below keeps the lower index on a tie: blue 5 between entries of
    // blue 0 and 10 scores 25 twice and takes the earlier one.
    int32_t bestDistance = 0x7FFFFFFF;
    for (uint32_t i = 0; i < table.size(); ++i) {
        const int32_t b = bgr[0] - table[i].rgbBlue;
        const int32_t g = bgr[1] - table[i].rgbGreen;
        const int32_t r = bgr[2] - table[i].rgbRed;
        const int32_t distance = r * r + g * g + b * b;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return static_cast<uint8_t>(best);
}

// The nearest entries of the colours met so far: a picture holds few
// colours in many pixels, and the search walks the whole table for each
// colour that is not in it. A colour's entry is the search's, so the
// pixels come out as without the memo.
class NearestEntries {
public:
    // Black packs to 0, so tags left at zero would claim that black had been looked up already.
    explicit NearestEntries(const std::vector<RGBQUAD>& table) : m_table(table) { m_colours.fill(NoColour); }

    uint8_t of(const uint8_t* bgr)
    {
        const uint32_t colour = bgr[0] | uint32_t{bgr[1]} << 8 | uint32_t{bgr[2]} << 16;
        // The top 12 bits of the product give a slot from 0 to 4095: blue 1 with no green or red
        // packs to 1 and lands in slot 0x9E3. Colours that share a slot displace one another,
        // which costs a new search but no wrong entry, as the whole colour is compared.
        const uint32_t slot = (colour * 0x9E3779B1u) >> (32 - SlotBits);
        if (m_colours[slot] != colour) {
            m_colours[slot] = colour;
            m_entries[slot] = nearestEntry(m_table, bgr);
        }
        return m_entries[slot];
    }

private:
    static constexpr uint32_t SlotBits = 12;
    // No 24-bit colour: an empty slot.
    static constexpr uint32_t NoColour = 0xFFFFFFFFu;

    // The table must outlive the memo and stay unchanged, or remembered entries would no longer be
    // the search's.
    const std::vector<RGBQUAD>& m_table;
    std::array<uint32_t, size_t{1} << SlotBits> m_colours;
    std::array<uint8_t, size_t{1} << SlotBits> m_entries{};
};

} // namespace

namespace PFPagePicture {

uint32_t CreateBitmap(int32_t width, int32_t height, HBITMAP& bitmap)
{
    bitmap = nullptr;
    if (width < 1 || height < 1)
        return ReportError(PictureMemoryFull);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        bitmap = nullptr;
        return ReportError(PictureMemoryFull);
    }
    std::memset(bits, 0, DibRowBytes(width, 24) * static_cast<size_t>(height));
    return 0;
}

uint32_t QuantizeBitmap(HBITMAP source, HBITMAP& quantized)
{
    quantized = nullptr;
    DIBSECTION from{};
    if (!readSection(source, from) || from.dsBmih.biBitCount != 24)
        return ReportError(PictureMemoryFull);
    CSQuantizer quantizer(PaletteColours, ColourBits);
    if (quantizer.processImage(source) != 1 || quantizer.getColourCount() == 0)
        return ReportError(PictureMemoryFull);
    std::vector<RGBQUAD> table;
    std::vector<uint8_t> info;
    try {
        table.resize(quantizer.getColourCount());
        // Zero-filled, which leaves the compression field at BI_RGB, with room for the 256 entries
        // an 8-bit palette can have.
        info.resize(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    } catch (const std::bad_alloc&) {
        return ReportError(PictureMemoryFull);
    }
    quantizer.getColourTable(table.data());
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = from.dsBmih.biWidth;
    header->biHeight = from.dsBmih.biHeight;
    header->biPlanes = 1;
    header->biBitCount = 8;
    header->biClrUsed = static_cast<DWORD>(table.size());
    std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), table.data(), table.size() * sizeof(RGBQUAD));
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
        nullptr, 0);
    if (!made || !bits) {
        if (made)
            DeleteObject(made);
        return ReportError(PictureMemoryFull);
    }
    // Both sections have the same row order, so rows map one to one.
    const int32_t width = from.dsBmih.biWidth;
    const int32_t height = from.dsBmih.biHeight < 0 ? -from.dsBmih.biHeight : from.dsBmih.biHeight;
    // DIB rows are padded to four bytes, so each depth needs its own stride: a width of 5 takes 16
    // bytes at 24 bits and 8 bytes at 8 bits.
    const size_t fromStride = DibRowBytes(width, 24);
    const size_t toStride = DibRowBytes(width, 8);
    const auto* fromRows = static_cast<const uint8_t*>(from.dsBm.bmBits);
    auto* toRows = static_cast<uint8_t*>(bits);
    NearestEntries nearest(table);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* in = fromRows + static_cast<size_t>(row) * fromStride;
        uint8_t* out = toRows + static_cast<size_t>(row) * toStride;
        for (int32_t x = 0; x < width; ++x)
            out[x] = nearest.of(in + 3 * x);
    }
    quantized = made;
    return 0;
}

} // namespace PFPagePicture
