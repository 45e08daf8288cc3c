// BMP files: the file header and any of the info header versions are
// checked against the file, and the picture is handed on as a packed DIB
// with a 40-byte header (the longer headers' colour-space fields dropped,
// a core header's three-byte colour table widened), its pixels untouched.
#include "platform/images/DibBuilder.h"

#include <cstring>
#include <new>

namespace images {

namespace {

constexpr uint32_t FileHeaderBytes = 14;
constexpr uint32_t CoreHeaderBytes = 12;
constexpr uint32_t Rgb = 0;
constexpr uint32_t Rle8 = 1;
constexpr uint32_t Rle4 = 2;
constexpr uint32_t BitFields = 3;

// Pairs each compression with the depths it may have. A false answer becomes Unsupported rather
// than Damaged, so compression values above 3 and depths such as 0 or 2 count as variants this
// reader does not take.
bool CompressionFits(uint32_t compression, uint16_t bitCount)
{
    switch (compression) {
    case Rgb:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case Rle8:
        return bitCount == 8;
    case Rle4:
        return bitCount == 4;
    case BitFields:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

// The fields the reader takes from either kind of header.
struct BmpHeader {
    uint32_t headerBytes = 0;
    // Held in 64 bits so that the unsigned 16-bit sizes of a core header and the signed 32-bit
    // ones of the longer headers both fit, and the height can be negated without overflow.
    int64_t width = 0;
    int64_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    // Stays Rgb for a core header, which has no such field; coloursUsed likewise stays 0 there,
    // which asks for the full colour table.
    uint32_t compression = Rgb;
    uint32_t imageBytes = 0;
    uint32_t xPelsPerMeter = 0;
    uint32_t yPelsPerMeter = 0;
    uint32_t coloursUsed = 0;
};

// Reads the length first, then requires the whole declared header to be present before touching
// its fields. DecodeBmp reports false as Damaged.
bool ReadHeader(const uint8_t* at, uint64_t available, BmpHeader& header)
{
    if (available < 4)
        return false;
    header.headerBytes = Little32(at);
    if (header.headerBytes > available)
        return false;
    if (header.headerBytes == CoreHeaderBytes) {
        header.width = Little16(at + 4);
        header.height = Little16(at + 6);
        header.planes = Little16(at + 8);
        header.bitCount = Little16(at + 10);
        // A core picture has at most 24 bits per pixel; other depths are left to CompressionFits.
        return header.bitCount != 16 && header.bitCount != 32;
    }
    if (header.headerBytes < DibInfoHeaderBytes)
        return false;
    header.width = static_cast<int32_t>(Little32(at + 4));
    header.height = static_cast<int32_t>(Little32(at + 8));
    header.planes = Little16(at + 12);
    header.bitCount = Little16(at + 14);
    header.compression = Little32(at + 16);
    header.imageBytes = Little32(at + 20);
    header.xPelsPerMeter = Little32(at + 24);
    header.yPelsPerMeter = Little32(at + 28);
    header.coloursUsed = Little32(at + 32);
    return true;
}

} // namespace

DecodeError DecodeBmp(const uint8_t* data, size_t size, const DecodeLimits& limits, std::vector<uint8_t>& dib)
{
    if (size < FileHeaderBytes)
        return DecodeError::Damaged;
    const uint64_t bitsOffset = Little32(data + 10);
    BmpHeader header;
    if (!ReadHeader(data + FileHeaderBytes, size - FileHeaderBytes, header))
        return DecodeError::Damaged;
    // A negative height means top row first. INT32_MIN is refused because its magnitude does not
    // fit a signed 32-bit height.
    if (header.planes != 1 || header.width <= 0 || header.height == 0 || header.height == INT32_MIN)
        return DecodeError::Damaged;
    if (!CompressionFits(header.compression, header.bitCount))
        return DecodeError::Unsupported;
    const bool topDown = header.height < 0;
    const uint64_t rows = topDown ? -header.height : header.height;
    // Run-length data can only be stored bottom row first.
    if (topDown && (header.compression == Rle8 || header.compression == Rle4))
        return DecodeError::Damaged;
    if (DecodeError checked = CheckPictureSize(header.width, rows, limits); checked != DecodeError::None)
        return checked;

    // The colour table, or the three masks, that follow the header.
    const bool core = header.headerBytes == CoreHeaderBytes;
    const uint64_t entryBytes = core ? 3 : 4;
    uint64_t entries = 0;
    if (header.bitCount <= 8) {
        const uint64_t most = uint64_t{1} << header.bitCount;
        // Zero stands for a full table: 256 entries at 8 bits, 16 at 4 bits, 2 at 1 bit.
        entries = header.coloursUsed == 0 ? most : header.coloursUsed;
        if (entries > most)
            return DecodeError::Damaged;
    } else if (header.compression == BitFields) {
        // The three masks take the table's place, 4 bytes each. They are counted even when the
        // source header holds them, since the output needs room for them behind its shorter
        // header.
        entries = 3;
    } else if (header.coloursUsed > 256) {
        // A deeper picture's colour table is not carried over, so entries stays 0, but an absurd
        // count is still refused.
        return DecodeError::Damaged;
    }
    // A header of version 2 or later holds the masks itself.
    const bool masksInHeader = header.compression == BitFields && header.headerBytes >= DibInfoHeaderBytes + 12;
    const uint64_t tableStart = FileHeaderBytes + header.headerBytes;
    const uint64_t tableBytes = masksInHeader ? 0 : entries * entryBytes;
    // The pixels may start after a gap but not inside the table. With a 40-byte header and 256
    // colours the table runs from 54 to 1078, so a bitsOffset of 1077 is refused. Passing this
    // check also keeps size - bitsOffset below from wrapping.
    if (tableStart + tableBytes > size || bitsOffset < tableStart + tableBytes || bitsOffset > size)
        return DecodeError::Damaged;

    const uint64_t rowBytes = (static_cast<uint64_t>(header.bitCount) * header.width + 31) / 32 * 4;
    uint64_t imageBytes = rowBytes * rows;
    // Run-length data has no fixed row size: its length comes from the header, or is the rest of
    // the file when that field is 0. For the other compressions the header's figure is ignored.
    if (header.compression == Rle8 || header.compression == Rle4)
        imageBytes = header.imageBytes != 0 ? header.imageBytes : size - bitsOffset;
    if (imageBytes > size - bitsOffset)
        return DecodeError::Damaged;
    // Each entry takes 4 bytes here even if it had 3 in the file.
    const uint64_t dibBytes = DibInfoHeaderBytes + entries * 4 + imageBytes;
    if (dibBytes > limits.maxBitmapBytes || imageBytes > UINT32_MAX)
        return DecodeError::TooLarge;
    try {
        // The zero fill is needed: the high bytes of the planes and depth fields, the last header
        // field and the fourth byte of each widened core entry are not written below.
        dib.assign(static_cast<size_t>(dibBytes), 0);
    } catch (const std::bad_alloc&) {
        dib.clear();
        return DecodeError::NoMemory;
    }

    uint8_t* out = dib.data();
    PutLittle32(out, DibInfoHeaderBytes);
    PutLittle32(out + 4, static_cast<uint32_t>(header.width));
    // The sign is kept, so a top-down picture stays top-down and its rows need no reordering.
    PutLittle32(out + 8, static_cast<uint32_t>(static_cast<int32_t>(header.height)));
    out[12] = 1;
    out[14] = static_cast<uint8_t>(header.bitCount);
    PutLittle32(out + 16, header.compression);
    PutLittle32(out + 20, static_cast<uint32_t>(imageBytes));
    PutLittle32(out + 24, header.xPelsPerMeter);
    PutLittle32(out + 28, header.yPelsPerMeter);
    // Masks are not colours, so a BitFields picture reports 0.
    PutLittle32(out + 32, header.bitCount <= 8 ? static_cast<uint32_t>(entries) : 0);
    uint8_t* table = out + DibInfoHeaderBytes;
    if (masksInHeader) {
        // The masks lie behind the first 40 bytes of the source header, at file offset 54, and
        // land right behind the new header.
        std::memcpy(table, data + FileHeaderBytes + DibInfoHeaderBytes, 12);
    } else if (core) {
        for (uint64_t i = 0; i < entries; ++i)
            std::memcpy(table + i * 4, data + tableStart + i * 3, 3);
    } else {
        std::memcpy(table, data + tableStart, static_cast<size_t>(tableBytes));
    }
    // The pixels follow the table directly, which closes any gap the file had.
    std::memcpy(table + entries * 4, data + bitsOffset, static_cast<size_t>(imageBytes));
    return DecodeError::None;
}

} // namespace images
