#pragma once
// Whole transfers over a byte array, split into calls the interface can
// carry (a count is 32 bits).
#include "platform/storage/interfaces/ILockBytes.h"

#include <cstddef>
#include <cstdint>

namespace cfb {

// Reads up to `count` bytes at `offset`; `read` receives how many came.
[[nodiscard]] HRESULT ReadAtMost(ILockBytes& bytes, uint64_t offset, void* buffer, size_t count, size_t& read);
// Reads exactly `count` bytes; `shortResult` when fewer are there.
[[nodiscard]] HRESULT ReadExactly(ILockBytes& bytes, uint64_t offset, void* buffer, size_t count,
    HRESULT shortResult);
// Writes all `count` bytes; STG_E_WRITEFAULT when the array takes fewer.
[[nodiscard]] HRESULT WriteAll(ILockBytes& bytes, uint64_t offset, const void* buffer, size_t count);
// The array's size from its Stat.
[[nodiscard]] HRESULT SizeOf(ILockBytes& bytes, uint64_t& size);

// The file offset of a sector (the header takes the first sector's place).
inline uint64_t SectorOffset(uint32_t sector, uint32_t sectorShift)
{
    return (static_cast<uint64_t>(sector) + 1) << sectorShift;
}

// Reads whole sectors, in the list's order, into consecutive parts of
// `buffer`; neighbouring sectors go in one transfer.
[[nodiscard]] HRESULT ReadSectors(ILockBytes& bytes, uint32_t sectorShift, const uint32_t* sectors, size_t count,
    uint8_t* buffer, HRESULT shortResult);
// Writes consecutive parts of `buffer` to whole sectors, the same way.
[[nodiscard]] HRESULT WriteSectors(ILockBytes& bytes, uint32_t sectorShift, const uint32_t* sectors, size_t count,
    const uint8_t* buffer);

} // namespace cfb
