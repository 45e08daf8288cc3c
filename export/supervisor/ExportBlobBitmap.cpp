/*
 * Searches the start of a block for a bitmap signature, checks the header behind it against the
 * block's real size, and copies out everything from the information header on. All sizes come from
 * the data itself, so nothing is copied until they are checked.
 */
#include "export/supervisor/ExportBlobBitmap.h"

#include <algorithm>
#include <new>

namespace {

constexpr size_t SignatureSpan = 500;
constexpr size_t FileHeaderSize = 14;
constexpr uint32_t InformationHeaderSize = 40;

uint32_t readU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16
        | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t readU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

} // namespace

ExportBlobBitmap FindBlobBitmap(const uint8_t* bytes, size_t size, std::vector<uint8_t>& packed)
{
    packed.clear();
    if (!bytes || size < 2)
        return ExportBlobBitmap::NotABitmap;
    const size_t span = std::min(size, SignatureSpan);
    size_t at = 0;
    // Stops at the first "BM"; if the header there fails the checks, no later one is tried.
    while (at + 1 < span && !(bytes[at] == 'B' && bytes[at + 1] == 'M'))
        ++at;
    if (at + 1 >= span)
        return ExportBlobBitmap::NotABitmap;
    const uint64_t start = static_cast<uint64_t>(at) + FileHeaderSize;
    if (start + InformationHeaderSize > size)
        return ExportBlobBitmap::Damaged;
    const uint8_t* info = bytes + start;
    const uint32_t headerSize = readU32(info);
    const auto width = static_cast<int32_t>(readU32(info + 4));
    const auto height = static_cast<int32_t>(readU32(info + 8));
    const uint16_t bitCount = readU16(info + 14);
    const uint32_t offBits = readU32(bytes + at + 10);
    if (headerSize < InformationHeaderSize || width <= 0 || height == 0 || bitCount == 0 || bitCount > 32)
        return ExportBlobBitmap::Damaged;
    // A negative height is widened before its sign is turned, since the lowest 32-bit value has no
    // positive counterpart.
    const uint64_t rows = height < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(height)) : static_cast<uint64_t>(height);
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 gives 12
    // bytes.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    // An offset that points into the headers, such as 0, is raised to their end.
    const uint64_t pixels = static_cast<uint64_t>(at) + std::max<uint64_t>(offBits, FileHeaderSize + headerSize);
    if (start + headerSize > size || pixels + rowBytes * rows > size)
        return ExportBlobBitmap::Damaged;
    try {
        // Runs to the end of the block, so bytes after the pixel rows are copied too.
        packed.assign(bytes + start, bytes + size);
    } catch (const std::bad_alloc&) {
        packed.clear();
        return ExportBlobBitmap::Damaged;
    }
    return ExportBlobBitmap::Found;
}
