/*
 * Turns a Header and raw rows into the bytes of a packed DIB and moves such bytes into and out of
 * global memory. Bytes lays the fields out through Put, Block copies the result into a new global
 * block for the code under test, and Contents copies a block back for comparison. The fields are
 * not validated, so tests can also describe malformed pictures.
 */
#pragma once
// Packed DIBs in global blocks, written field by field, for the bitmap and
// image tests.
#include "platform/gdi/GdiTypes.h"
#include "platform/kernel/GlobalMemory.h"

#include <cstring>
#include <vector>

namespace dibtest {

struct Header {
    uint32_t size = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    // 2835 pixels per metre is 72 per inch.
    int32_t xPelsPerMeter = 2835;
    int32_t yPelsPerMeter = 2835;
    uint32_t coloursUsed = 0;
};

inline void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Low byte first, so 0x0100 in two bytes becomes 00 01. At most four bytes can be asked for,
    // as the value has 32 bits.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The header's bytes, then `rest` (table and rows).
inline std::vector<uint8_t> Bytes(const Header& h, const std::vector<uint8_t>& rest = {})
{
    std::vector<uint8_t> out;
    Put(out, h.size, 4);
    // The 12-byte core header has 16-bit width and height and ends after the bit count. Any other
    // size writes 40 bytes, so a larger header needs its remaining bytes at the start of `rest`.
    if (h.size == 12) {
        Put(out, static_cast<uint32_t>(h.width), 2);
        Put(out, static_cast<uint32_t>(h.height), 2);
        Put(out, h.planes, 2);
        Put(out, h.bitCount, 2);
    } else {
        Put(out, static_cast<uint32_t>(h.width), 4);
        Put(out, static_cast<uint32_t>(h.height), 4);
        Put(out, h.planes, 2);
        Put(out, h.bitCount, 2);
        Put(out, h.compression, 4);
        Put(out, h.sizeImage, 4);
        Put(out, static_cast<uint32_t>(h.xPelsPerMeter), 4);
        Put(out, static_cast<uint32_t>(h.yPelsPerMeter), 4);
        Put(out, h.coloursUsed, 4);
        Put(out, 0, 4);
    }
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

inline HGLOBAL Block(const std::vector<uint8_t>& bytes)
{
    // The caller owns the new block. Movable memory has to be locked to get an address.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

inline std::vector<uint8_t> Contents(HGLOBAL block)
{
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

// An 8-bit bottom-up DIB of the rows given top row first, with a grey
// colour table of 256 entries.
inline std::vector<uint8_t> Dib8(const std::vector<std::vector<uint8_t>>& rowsFromTop)
{
    // There must be at least one row, since the first one sets the width for all.
    Header h;
    h.width = static_cast<int32_t>(rowsFromTop.front().size());
    h.height = static_cast<int32_t>(rowsFromTop.size());
    std::vector<uint8_t> rest;
    for (int i = 0; i < 256; ++i) {
        for (int c = 0; c < 3; ++c)
            rest.push_back(static_cast<uint8_t>(i));
        rest.push_back(0);
    }
    // Rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8.
    const size_t stride = (rowsFromTop.front().size() + 3) / 4 * 4;
    // The last row is stored first, as a positive height means bottom-up. The test comes before
    // the decrement, so the unsigned index stops after row 0.
    for (size_t r = rowsFromTop.size(); r-- > 0;) {
        std::vector<uint8_t> row = rowsFromTop[r];
        row.resize(stride, 0);
        rest.insert(rest.end(), row.begin(), row.end());
    }
    return Bytes(h, rest);
}

} // namespace dibtest
