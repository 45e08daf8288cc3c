#pragma once
// Constants of the compound file format (versions 3 and 4).
#include <cstdint>

namespace cfb {

constexpr uint8_t Signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Sector numbers above MaxRegularSector mark the FAT's special entries.
constexpr uint32_t MaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t DifatSectorMark = 0xFFFFFFFC;
constexpr uint32_t FatSectorMark = 0xFFFFFFFD;
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FreeSector = 0xFFFFFFFF;
// No directory entry (an empty sibling or child link).
constexpr uint32_t NoStream = 0xFFFFFFFF;

constexpr uint32_t HeaderSize = 512;
constexpr uint32_t HeaderDifatCount = 109;
constexpr uint32_t DirectoryEntrySize = 128;
constexpr uint32_t MiniSectorShift = 6;
constexpr uint32_t MiniSectorSize = 1u << MiniSectorShift;
// Streams shorter than this live in the mini stream.
constexpr uint32_t MiniStreamCutoff = 4096;
constexpr uint16_t Version3 = 3;
constexpr uint16_t Version4 = 4;
constexpr uint16_t Version3SectorShift = 9;
constexpr uint16_t Version4SectorShift = 12;
// A version 3 stream is at most 2 GiB; the size's high half is not kept.
constexpr uint64_t MaxVersion3StreamSize = 0x80000000ull;

// The units of 1 << `shift` bytes that hold `bytes`, without the overflow
// of rounding up a size near 2^64 first.
constexpr uint64_t UnitsFor(uint64_t bytes, uint32_t shift)
{
    return (bytes >> shift) + ((bytes & ((uint64_t{1} << shift) - 1)) != 0 ? 1 : 0);
}

// Names: up to 31 UTF-16 units and a terminator in 64 bytes.
constexpr uint32_t MaxNameLength = 31;

constexpr uint8_t EntryTypeEmpty = 0;
constexpr uint8_t EntryTypeStorage = 1;
constexpr uint8_t EntryTypeStream = 2;
constexpr uint8_t EntryTypeRoot = 5;
constexpr uint8_t ColourRed = 0;
constexpr uint8_t ColourBlack = 1;

} // namespace cfb
