#pragma once
// The bytes of streams: reading them from their sectors, writing them with
// a copy of every sector that another state still holds, growing and
// cutting them, and moving them between the mini stream (below 4096
// bytes) and whole sectors.
#include "platform/storage/format/Element.h"
#include "platform/storage/format/SectorSpace.h"
#include "platform/storage/interfaces/ILockBytes.h"

#include <cstddef>
#include <cstdint>

namespace cfb {

class StreamStore {
public:
    // `root` is the working tree's root, whose sectors hold the mini stream.
    StreamStore(ILockBytes& bytes, uint32_t sectorShift, uint64_t maxStreamSize, SectorSpace& sectors,
        SectorSpace& miniSectors, Element& root);
    StreamStore(const StreamStore&) = delete;
    StreamStore& operator=(const StreamStore&) = delete;

    // Reads up to `count` bytes at `offset` (none past the end) of any
    // stream, of the working tree or of a state held beside it;
    // STG_E_DOCFILECORRUPT where its sectors do not cover its size.
    [[nodiscard]] HRESULT read(const Element& stream, uint64_t offset, void* buffer, size_t count, size_t& read);
    // Writes at `offset`, growing the stream; bytes between the old end and
    // `offset` become zero. A failed write leaves the size as it was.
    [[nodiscard]] HRESULT write(Element& stream, uint64_t offset, const void* buffer, size_t count);
    // Grows with zero bytes or cuts; STG_E_DOCFILETOOLARGE past the
    // format's largest stream.
    [[nodiscard]] HRESULT resize(Element& stream, uint64_t size);
    // Gives up the stream's sectors; it is then empty.
    void clear(Element& stream);

    // Cuts the mini stream after its last held mini sector.
    [[nodiscard]] HRESULT trimMiniStream();

private:
    SectorSpace& spaceOf(const Element& stream) { return stream.mini ? m_miniSectors : m_sectors; }
    uint32_t unitShift(const Element& stream) const { return stream.mini ? 6u : m_shift; }

    HRESULT readUnits(const Element& stream, uint64_t offset, uint8_t* buffer, size_t count);
    HRESULT writeUnits(Element& stream, uint64_t offset, const uint8_t* buffer, size_t count);
    HRESULT copyUnit(const Element& stream, uint32_t from, uint32_t to);
    HRESULT unshare(Element& stream, uint64_t offset, size_t count);
    HRESULT allocateUnits(Element& stream, size_t count);
    HRESULT allocateMini(uint32_t& sector);
    void releaseUnits(Element& stream, size_t keep);
    HRESULT grow(Element& stream, uint64_t size);
    HRESULT changeSize(Element& stream, uint64_t size);
    HRESULT fillZero(Element& stream, uint64_t from, uint64_t to);

    ILockBytes& m_bytes;
    uint32_t m_shift;
    uint64_t m_maxStreamSize;
    SectorSpace& m_sectors;
    SectorSpace& m_miniSectors;
    Element& m_root;
};

} // namespace cfb
