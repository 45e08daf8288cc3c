/*
 * Assembles and splits integers byte by byte with shifts, so the pointer needs no alignment. The
 * caller must supply 2, 4 or 8 accessible bytes, as nothing checks a length.
 */
#pragma once
// Little-endian fields of the compound-file structures, read and written
// one by one whatever the host's byte order.
#include <cstdint>

namespace cfb {

inline uint16_t ReadU16(const uint8_t* bytes)
{
    // The bytes 34 12 (hex) give 0x1234.
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline uint32_t ReadU32(const uint8_t* bytes)
{
    // Each byte is widened to unsigned first; a top byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline uint64_t ReadU64(const uint8_t* bytes)
{
    return static_cast<uint64_t>(ReadU32(bytes)) | (static_cast<uint64_t>(ReadU32(bytes + 4)) << 32);
}

inline void WriteU16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteU32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void WriteU64(uint8_t* bytes, uint64_t value)
{
    // The cast keeps the low 32 bits, which go first; the high half follows at offset 4.
    WriteU32(bytes, static_cast<uint32_t>(value));
    WriteU32(bytes + 4, static_cast<uint32_t>(value >> 32));
}

} // namespace cfb
