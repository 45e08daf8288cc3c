/*
 * Loops over ReadAt and WriteAt until a transfer is complete, moving the offset and the buffer
 * position together. ReadExactly is ReadAtMost plus a check of the count, and the sector functions
 * cut their list into runs of neighbours and pass each run to ReadExactly or WriteAll. A failure
 * ends the work at once and undoes nothing, so the buffer or the array may then be partly filled.
 */
#include "platform/storage/lockbytes/LockBytesIo.h"

#include "platform/com/TaskMemory.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <algorithm>

namespace cfb {

namespace {

constexpr size_t LargestTransfer = size_t{1} << 30;

// The length of the run of consecutive sector numbers starting at `first`.
size_t runLength(const uint32_t* sectors, size_t first, size_t count, uint32_t sectorShift)
{
    // Keeps a run within one transfer: with a shift of 9 the limit is 2097152 sectors, which is 1
    // GiB.
    size_t limit = LargestTransfer >> sectorShift;
    size_t length = 1;
    while (first + length < count && length < limit && sectors[first + length] == sectors[first] + length)
        ++length;
    return length;
}

} // namespace

HRESULT ReadAtMost(ILockBytes& bytes, uint64_t offset, void* buffer, size_t count, size_t& read)
{
    read = 0;
    auto* target = static_cast<uint8_t*>(buffer);
    while (read < count) {
        auto part = static_cast<ULONG>(std::min(count - read, LargestTransfer));
        ULONG got = 0;
        HRESULT hr = bytes.ReadAt(ULARGE_INTEGER{offset + read}, target + read, part, &got);
        if (FAILED(hr))
            return hr;
        // Clamped so that an array reporting more than was asked cannot push `read` past `count`,
        // where `count - read` would wrap.
        read += std::min<size_t>(got, part);
        // A short answer counts as the end of the array and still succeeds; ReadExactly is what
        // turns it into `shortResult`.
        if (got < part)
            break;
    }
    return S_OK;
}

HRESULT ReadExactly(ILockBytes& bytes, uint64_t offset, void* buffer, size_t count, HRESULT shortResult)
{
    size_t read = 0;
    HRESULT hr = ReadAtMost(bytes, offset, buffer, count, read);
    if (FAILED(hr))
        return hr;
    return read == count ? S_OK : shortResult;
}

HRESULT WriteAll(ILockBytes& bytes, uint64_t offset, const void* buffer, size_t count)
{
    const auto* source = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        auto part = static_cast<ULONG>(std::min(count - done, LargestTransfer));
        ULONG written = 0;
        HRESULT hr = bytes.WriteAt(ULARGE_INTEGER{offset + done}, source + done, part, &written);
        if (FAILED(hr))
            return hr;
        if (written != part)
            return STG_E_WRITEFAULT;
        done += part;
    }
    return S_OK;
}

HRESULT SizeOf(ILockBytes& bytes, uint64_t& size)
{
    STATSTG stat;
    HRESULT hr = bytes.Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    CoTaskMemFree(stat.pwcsName);
    size = stat.cbSize.QuadPart;
    return S_OK;
}

HRESULT ReadSectors(ILockBytes& bytes, uint32_t sectorShift, const uint32_t* sectors, size_t count,
    uint8_t* buffer, HRESULT shortResult)
{
    for (size_t i = 0; i < count;) {
        size_t length = runLength(sectors, i, count, sectorShift);
        // The place in the buffer follows the list index, not the sector number. With a shift of
        // 9, sectors 5, 6, 9 read 1024 bytes at offset 3072 into the buffer's start, then 512
        // bytes at 5120 into buffer + 1024.
        HRESULT hr = ReadExactly(bytes, SectorOffset(sectors[i], sectorShift), buffer + (i << sectorShift),
            length << sectorShift, shortResult);
        if (FAILED(hr))
            return hr;
        i += length;
    }
    return S_OK;
}

HRESULT WriteSectors(ILockBytes& bytes, uint32_t sectorShift, const uint32_t* sectors, size_t count,
    const uint8_t* buffer)
{
    for (size_t i = 0; i < count;) {
        size_t length = runLength(sectors, i, count, sectorShift);
        HRESULT hr = WriteAll(bytes, SectorOffset(sectors[i], sectorShift), buffer + (i << sectorShift),
            length << sectorShift);
        if (FAILED(hr))
            return hr;
        i += length;
    }
    return S_OK;
}

} // namespace cfb
