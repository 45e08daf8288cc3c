/*
 * Reads, writes and resizes stream data through the sector lists of Elements. A big stream's units
 * are file sectors; a mini stream's units are pieces of the root's data, so work on them goes
 * through the same methods again with the root as the stream. Shared units must not be changed in
 * place: unshare first swaps them for copies of the stream's own, and only then does writeUnits
 * store bytes. changeSize only adjusts sectors and size, so write and resize fill any new gap with
 * zeros themselves.
 */
#include "platform/storage/compound/StreamStore.h"

#include "platform/storage/format/CompoundFileFormat.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/lockbytes/LockBytesIo.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace cfb {

namespace {

constexpr size_t ZeroChunk = 64 * 1024;

} // namespace

StreamStore::StreamStore(ILockBytes& bytes, uint32_t sectorShift, uint64_t maxStreamSize, SectorSpace& sectors,
    SectorSpace& miniSectors, Element& root)
    : m_bytes(bytes), m_shift(sectorShift), m_maxStreamSize(maxStreamSize), m_sectors(sectors),
      m_miniSectors(miniSectors), m_root(root)
{
}

// A read past the end is cut short and still succeeds; `read` stays 0 when the read fails.
HRESULT StreamStore::read(const Element& stream, uint64_t offset, void* buffer, size_t count, size_t& read)
{
    read = 0;
    if (offset >= stream.size || count == 0)
        return S_OK;
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, stream.size - offset));
    HRESULT hr = readUnits(stream, offset, static_cast<uint8_t*>(buffer), wanted);
    if (SUCCEEDED(hr))
        read = wanted;
    return hr;
}

HRESULT StreamStore::readUnits(const Element& stream, uint64_t offset, uint8_t* buffer, size_t count)
{
    const uint32_t shift = unitShift(stream);
    const uint64_t unit = uint64_t{1} << shift;
    while (count > 0) {
        const uint64_t index = offset >> shift;
        // A size that its sectors do not cover is damage, never a read
        // past the list.
        if (index >= stream.sectors.size())
            return STG_E_DOCFILECORRUPT;
        uint64_t within = offset & (unit - 1);
        uint32_t first = stream.sectors[index];
        size_t run = 1;
        // Joins neighbouring sectors into one transfer. With 512-byte sectors 7, 8, 9, 20, an
        // offset of 100 and 1300 bytes to go, the run grows from 412 to 924 to 1436 bytes and
        // stops there, so a single read does it all.
        while (index + run < stream.sectors.size() && stream.sectors[index + run] == first + run &&
               run * unit - within < count)
            ++run;
        size_t take = static_cast<size_t>(std::min<uint64_t>(count, run * unit - within));
        // The recursion is one level deep, because the root itself is never mini.
        HRESULT hr = stream.mini
            ? readUnits(m_root, (static_cast<uint64_t>(first) << MiniSectorShift) + within, buffer, take)
            : ReadExactly(m_bytes, SectorOffset(first, shift) + within, buffer, take, STG_E_READFAULT);
        if (FAILED(hr))
            return hr;
        buffer += take;
        offset += take;
        count -= take;
    }
    return S_OK;
}

// Writes in place, so the caller must have unshared the range or just allocated it.
HRESULT StreamStore::writeUnits(Element& stream, uint64_t offset, const uint8_t* buffer, size_t count)
{
    const uint32_t shift = unitShift(stream);
    const uint64_t unit = uint64_t{1} << shift;
    while (count > 0) {
        const uint64_t index = offset >> shift;
        // A size that its sectors do not cover is damage, never a write
        // past the list.
        if (index >= stream.sectors.size())
            return STG_E_DOCFILECORRUPT;
        uint64_t within = offset & (unit - 1);
        uint32_t first = stream.sectors[index];
        size_t run = 1;
        while (index + run < stream.sectors.size() && stream.sectors[index + run] == first + run &&
               run * unit - within < count)
            ++run;
        size_t take = static_cast<size_t>(std::min<uint64_t>(count, run * unit - within));
        HRESULT hr = S_OK;
        if (stream.mini) {
            uint64_t at = (static_cast<uint64_t>(first) << MiniSectorShift) + within;
            // A mini sector held by this stream alone can still lie in a root sector that is
            // shared, so the root needs its own check.
            hr = unshare(m_root, at, take);
            if (SUCCEEDED(hr))
                hr = writeUnits(m_root, at, buffer, take);
        } else {
            hr = WriteAll(m_bytes, SectorOffset(first, shift) + within, buffer, take);
        }
        if (FAILED(hr))
            return hr;
        buffer += take;
        offset += take;
        count -= take;
    }
    return S_OK;
}

HRESULT StreamStore::copyUnit(const Element& stream, uint32_t from, uint32_t to)
{
    if (stream.mini) {
        uint8_t unit[MiniSectorSize];
        uint64_t source = static_cast<uint64_t>(from) << MiniSectorShift;
        HRESULT hr = readUnits(m_root, source, unit, sizeof(unit));
        if (FAILED(hr))
            return hr;
        uint64_t target = static_cast<uint64_t>(to) << MiniSectorShift;
        hr = unshare(m_root, target, sizeof(unit));
        return SUCCEEDED(hr) ? writeUnits(m_root, target, unit, sizeof(unit)) : hr;
    }
    // The file may end inside this sector; the bytes that cannot be read are then copied as zeros.
    std::vector<uint8_t> sector(size_t{1} << m_shift, 0);
    size_t read = 0;
    HRESULT hr = ReadAtMost(m_bytes, SectorOffset(from, m_shift), sector.data(), sector.size(), read);
    if (FAILED(hr))
        return hr;
    return WriteAll(m_bytes, SectorOffset(to, m_shift), sector.data(), sector.size());
}

// Gives the stream its own copy of each shared unit the range touches. The range must already be
// covered by sectors, so growing comes first.
HRESULT StreamStore::unshare(Element& stream, uint64_t offset, size_t count)
{
    if (count == 0)
        return S_OK;
    const uint32_t shift = unitShift(stream);
    SectorSpace& space = spaceOf(stream);
    const uint64_t first = offset >> shift;
    // 100 bytes at offset 500 end at byte 599, so with 512-byte units they touch units 0 and 1. A
    // count of 0 would wrap here.
    const uint64_t last = (offset + count - 1) >> shift;
    if (last >= stream.sectors.size())
        return STG_E_DOCFILECORRUPT;
    for (uint64_t index = first; index <= last; ++index) {
        uint32_t old = stream.sectors[index];
        if (!space.shared(old))
            continue;
        uint32_t copy = 0;
        HRESULT hr = stream.mini ? allocateMini(copy) : m_sectors.allocate(copy);
        if (FAILED(hr))
            return hr;
        uint64_t unitStart = index << shift;
        // A unit that the coming write replaces whole needs no copy. For 600 bytes at offset 512,
        // unit 1 is covered, while unit 2 is written only up to byte 1112 and has to be copied.
        bool covered = offset <= unitStart && unitStart + (uint64_t{1} << shift) <= offset + count;
        if (!covered) {
            hr = copyUnit(stream, old, copy);
            if (FAILED(hr)) {
                space.release(copy);
                return hr;
            }
        }
        // The list changes only once the copy is complete; a failure before this leaves the old
        // unit in use.
        stream.sectors[index] = copy;
        space.release(old);
    }
    return S_OK;
}

HRESULT StreamStore::allocateMini(uint32_t& sector)
{
    HRESULT hr = m_miniSectors.allocate(sector);
    if (FAILED(hr))
        return hr;
    // The mini stream has to reach the end of the highest mini sector held: an end of 10 needs 640
    // bytes. If the root cannot grow, the new mini sector is given back.
    uint64_t needed = static_cast<uint64_t>(m_miniSectors.end()) << MiniSectorShift;
    if (m_root.size < needed) {
        hr = changeSize(m_root, needed);
        if (FAILED(hr)) {
            m_miniSectors.release(sector);
            return hr;
        }
    }
    return S_OK;
}

HRESULT StreamStore::allocateUnits(Element& stream, size_t count)
{
    // New sectors are collected aside and appended only when all are there, so a failure leaves
    // the stream's list unchanged.
    std::vector<uint32_t> added;
    added.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t sector = 0;
        HRESULT hr = stream.mini ? allocateMini(sector) : m_sectors.allocate(sector);
        if (FAILED(hr)) {
            for (uint32_t taken : added)
                spaceOf(stream).release(taken);
            return hr;
        }
        added.push_back(sector);
    }
    stream.sectors.insert(stream.sectors.end(), added.begin(), added.end());
    return S_OK;
}

// Keeps the first `keep` units and releases the rest; a larger `keep` changes nothing.
void StreamStore::releaseUnits(Element& stream, size_t keep)
{
    SectorSpace& space = spaceOf(stream);
    for (size_t i = keep; i < stream.sectors.size(); ++i)
        space.release(stream.sectors[i]);
    stream.sectors.resize(std::min(keep, stream.sectors.size()));
}

// New bytes are not cleared here; callers that expose them have to write them.
HRESULT StreamStore::changeSize(Element& stream, uint64_t size)
{
    if (size > m_maxStreamSize)
        return STG_E_DOCFILETOOLARGE;
    const bool wantMini = &stream != &m_root && size < MiniStreamCutoff;
    // Without sectors there is nothing to move, so the stream can simply change kind.
    if (stream.sectors.empty())
        stream.mini = wantMini;
    // Crossing the cutoff moves the data to the other kind of sector. Growing from 3000 to 5000
    // bytes saves 3000, takes 10 sectors of 512 bytes and writes the saved bytes there.
    if (stream.mini != wantMini) {
        // One side is under the cutoff, so at most 4096 bytes move.
        std::vector<uint8_t> kept(static_cast<size_t>(std::min(stream.size, size)));
        HRESULT hr = readUnits(stream, 0, kept.data(), kept.size());
        if (FAILED(hr))
            return hr;
        // The old sectors stay held until the data is in the new ones, so a failure can put the
        // stream back as it was.
        std::vector<uint32_t> oldSectors = std::move(stream.sectors);
        const bool oldMini = stream.mini;
        const uint64_t oldSize = stream.size;
        stream.sectors.clear();
        stream.mini = wantMini;
        hr = allocateUnits(stream, static_cast<size_t>(UnitsFor(size, unitShift(stream))));
        if (SUCCEEDED(hr))
            hr = writeUnits(stream, 0, kept.data(), kept.size());
        if (FAILED(hr)) {
            releaseUnits(stream, 0);
            stream.sectors = std::move(oldSectors);
            stream.mini = oldMini;
            stream.size = oldSize;
            return hr;
        }
        // stream.mini already describes the new sectors, so the old ones are released by the saved
        // flag.
        SectorSpace& oldSpace = oldMini ? m_miniSectors : m_sectors;
        for (uint32_t sector : oldSectors)
            oldSpace.release(sector);
        stream.size = size;
        return S_OK;
    }
    auto needed = static_cast<size_t>(UnitsFor(size, unitShift(stream)));
    if (needed > stream.sectors.size()) {
        HRESULT hr = allocateUnits(stream, needed - stream.sectors.size());
        if (FAILED(hr))
            return hr;
    } else {
        releaseUnits(stream, needed);
    }
    stream.size = size;
    return S_OK;
}

// The range must lie within the stream's sectors. Its first unit may hold older data and be
// shared, hence the unshare before each write.
HRESULT StreamStore::fillZero(Element& stream, uint64_t from, uint64_t to)
{
    static const uint8_t zeros[ZeroChunk] = {};
    while (from < to) {
        size_t take = static_cast<size_t>(std::min<uint64_t>(to - from, ZeroChunk));
        HRESULT hr = unshare(stream, from, take);
        if (SUCCEEDED(hr))
            hr = writeUnits(stream, from, zeros, take);
        if (FAILED(hr))
            return hr;
        from += take;
    }
    return S_OK;
}

HRESULT StreamStore::write(Element& stream, uint64_t offset, const void* buffer, size_t count)
{
    if (count == 0)
        return S_OK;
    // Written as a subtraction because offset + count could overflow.
    if (offset > m_maxStreamSize || count > m_maxStreamSize - offset)
        return STG_E_DOCFILETOOLARGE;
    const uint64_t oldSize = stream.size;
    const uint64_t end = offset + count;
    HRESULT hr = S_OK;
    if (end > oldSize) {
        hr = changeSize(stream, end);
        if (FAILED(hr))
            return hr;
        // Writing beyond the end leaves a gap: with a size of 100 and an offset of 300, bytes 100
        // to 299 become zeros.
        if (offset > oldSize)
            hr = fillZero(stream, oldSize, offset);
    }
    if (SUCCEEDED(hr))
        hr = unshare(stream, offset, count);
    if (SUCCEEDED(hr))
        hr = writeUnits(stream, offset, static_cast<const uint8_t*>(buffer), count);
    // Undoes the growth. Its result is dropped so that the caller gets the first error.
    if (FAILED(hr) && end > oldSize)
        (void)changeSize(stream, oldSize);
    return hr;
}

HRESULT StreamStore::resize(Element& stream, uint64_t size)
{
    const uint64_t oldSize = stream.size;
    HRESULT hr = changeSize(stream, size);
    // Shrinking exposes no new bytes, so only growth goes on to the zero fill.
    if (FAILED(hr) || size <= oldSize)
        return hr;
    hr = fillZero(stream, oldSize, size);
    if (FAILED(hr))
        (void)changeSize(stream, oldSize);
    return hr;
}

void StreamStore::clear(Element& stream)
{
    // The mini flag may stay as it is, since changeSize sets it anew for a stream without sectors.
    releaseUnits(stream, 0);
    stream.size = 0;
}

HRESULT StreamStore::trimMiniStream()
{
    // If trimming leaves an end of 10 mini sectors, the root needs 640 bytes. The root is only
    // ever shrunk here, never grown.
    uint64_t size = static_cast<uint64_t>(m_miniSectors.trimEnd()) << MiniSectorShift;
    return size < m_root.size ? changeSize(m_root, size) : S_OK;
}

} // namespace cfb
