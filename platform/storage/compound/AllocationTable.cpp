/*
 * Converts between the sector tables stored in a compound file and vectors in which entry i names
 * the sector after sector i. For reading, LoadFat collects the FAT through the header and DIFAT,
 * ChainFollower walks chains in it, and LoadTable reads a table stored along such a chain. For
 * writing, AllocateFat reserves the table's sectors, LinkChain enters chains, and BuildDifat and
 * SerializeTable produce the bytes. AllocateFat must come before BuildDifat, which lists the
 * sectors it chose.
 */
#include "platform/storage/compound/AllocationTable.h"

#include "platform/storage/interfaces/LittleEndian.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/lockbytes/LockBytesIo.h"

#include <algorithm>

namespace cfb {

// The table is held by reference, so it must outlive the follower and must not shrink. m_used is
// sized from m_limit and relies on being declared after it.
ChainFollower::ChainFollower(const std::vector<uint32_t>& table, uint32_t limit)
    : m_table(table), m_limit(static_cast<uint32_t>(std::min<size_t>(table.size(), limit))), m_used(m_limit, false)
{
}

HRESULT ChainFollower::claim(uint32_t sector)
{
    // The special marks are the highest 32-bit values, so the range test refuses them along with
    // links past the end.
    if (sector >= m_limit || m_used[sector])
        return STG_E_DOCFILECORRUPT;
    m_used[sector] = true;
    return S_OK;
}

HRESULT ChainFollower::follow(uint32_t start, std::vector<uint32_t>& chain)
{
    chain.clear();
    uint32_t sector = start;
    // Each step claims a new sector, so the walk ends after at most m_limit steps. With the table
    // {1, 2, end, 0}, follow(0) gives 0, 1, 2; a later follow(3) fails because its link leads to
    // the claimed sector 0.
    while (sector != EndOfChain) {
        HRESULT hr = claim(sector);
        if (FAILED(hr))
            return hr;
        chain.push_back(sector);
        sector = m_table[sector];
    }
    return S_OK;
}

HRESULT LoadFat(ILockBytes& bytes, const CompoundFileHeader& header, uint32_t fileSectors, std::vector<uint32_t>& fat,
    FatLocation& location)
{
    const uint32_t shift = header.sectorShift;
    // Entries are four bytes: shift 9 gives 128 per sector, shift 12 gives 1024.
    const uint32_t perSector = (1u << shift) / 4;
    // Each FAT and DIFAT sector is a sector of the file, so a count above
    // the file's is forged; checking it first bounds every allocation here.
    if (header.fatSectorCount > fileSectors || header.difatSectorCount > fileSectors)
        return STG_E_DOCFILECORRUPT;
    // One map serves FAT and DIFAT sectors alike, so a sector listed in both roles is refused too.
    std::vector<bool> used(fileSectors, false);
    auto claim = [&](uint32_t sector) {
        if (sector >= fileSectors || used[sector])
            return false;
        used[sector] = true;
        return true;
    };

    location.fatSectors.clear();
    location.difatSectors.clear();
    const uint32_t wanted = header.fatSectorCount;
    for (uint32_t i = 0; i < HeaderDifatCount && location.fatSectors.size() < wanted; ++i)
        location.fatSectors.push_back(header.difat[i]);
    std::vector<uint8_t> sector(size_t{1} << shift);
    uint32_t next = header.firstDifatSector;
    // Runs only when the header's list is too short. With 512-byte sectors and 300 FAT sectors,
    // the header lists 109, the first DIFAT sector 127 and the second the last 64.
    while (location.fatSectors.size() < wanted) {
        // An end mark met too early is out of range, so claim refuses it. The count limits the
        // walk to what the header announced.
        if (location.difatSectors.size() >= header.difatSectorCount || !claim(next))
            return STG_E_DOCFILECORRUPT;
        location.difatSectors.push_back(next);
        HRESULT hr = ReadExactly(bytes, SectorOffset(next, shift), sector.data(), sector.size(), STG_E_DOCFILECORRUPT);
        if (FAILED(hr))
            return hr;
        for (uint32_t i = 0; i + 1 < perSector && location.fatSectors.size() < wanted; ++i)
            location.fatSectors.push_back(ReadU32(sector.data() + 4 * i));
        // The last word of a DIFAT sector is the link to the next one, which is why the loop above
        // stops one entry short.
        next = ReadU32(sector.data() + 4 * (perSector - 1));
    }
    for (uint32_t fatSector : location.fatSectors) {
        if (!claim(fatSector))
            return STG_E_DOCFILECORRUPT;
    }

    std::vector<uint8_t> raw(static_cast<size_t>(wanted) << shift);
    HRESULT hr = ReadSectors(bytes, shift, location.fatSectors.data(), location.fatSectors.size(), raw.data(),
        STG_E_DOCFILECORRUPT);
    if (FAILED(hr))
        return hr;
    fat.resize(static_cast<size_t>(wanted) * perSector);
    for (size_t i = 0; i < fat.size(); ++i)
        fat[i] = ReadU32(raw.data() + 4 * i);
    return S_OK;
}

HRESULT LoadTable(ILockBytes& bytes, uint32_t sectorShift, const std::vector<uint32_t>& chain,
    std::vector<uint32_t>& table)
{
    // The links are not checked here; `chain` should come from a follower. An empty chain gives an
    // empty table.
    std::vector<uint8_t> raw(chain.size() << sectorShift);
    HRESULT hr = ReadSectors(bytes, sectorShift, chain.data(), chain.size(), raw.data(), STG_E_DOCFILECORRUPT);
    if (FAILED(hr))
        return hr;
    table.resize(raw.size() / 4);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = ReadU32(raw.data() + 4 * i);
    return S_OK;
}

HRESULT AllocateFat(SectorSpace& space, uint32_t sectorShift, FatLocation& location)
{
    const uint64_t perSector = (uint64_t{1} << sectorShift) / 4;
    for (;;) {
        // Recomputed on each turn, since the sector just allocated may itself need an entry. With
        // 128 entries per sector and 128 sectors in use, one FAT sector is needed; taking sector
        // 128 makes it two, and taking 129 settles it.
        uint64_t fatNeeded = (space.end() + perSector - 1) / perSector;
        // A DIFAT sector lists perSector - 1 FAT sectors. At 127 each, 110 to 236 FAT sectors need
        // one and 237 need two.
        uint64_t difatNeeded =
            fatNeeded > HeaderDifatCount ? (fatNeeded - HeaderDifatCount + perSector - 2) / (perSector - 1) : 0;
        if (location.fatSectors.size() >= fatNeeded && location.difatSectors.size() >= difatNeeded)
            return S_OK;
        uint32_t sector = 0;
        HRESULT hr = space.allocate(sector);
        if (FAILED(hr))
            return hr;
        if (location.fatSectors.size() < fatNeeded)
            location.fatSectors.push_back(sector);
        else
            location.difatSectors.push_back(sector);
    }
}

void LinkChain(std::vector<uint32_t>& table, const std::vector<uint32_t>& chain)
{
    // The chain {4, 7, 5} sets table[4] to 7, table[7] to 5 and table[5] to the end mark. The
    // table must already reach every sector named.
    for (size_t i = 0; i < chain.size(); ++i)
        table[chain[i]] = i + 1 < chain.size() ? chain[i + 1] : EndOfChain;
}

std::vector<uint8_t> BuildDifat(const FatLocation& location, uint32_t sectorShift, CompoundFileHeader& header)
{
    const size_t perSector = (size_t{1} << sectorShift) / 4;
    for (uint32_t i = 0; i < HeaderDifatCount; ++i)
        header.difat[i] = i < location.fatSectors.size() ? location.fatSectors[i] : FreeSector;
    header.fatSectorCount = static_cast<uint32_t>(location.fatSectors.size());
    header.difatSectorCount = static_cast<uint32_t>(location.difatSectors.size());
    header.firstDifatSector = location.difatSectors.empty() ? EndOfChain : location.difatSectors.front();

    std::vector<uint8_t> bytes(location.difatSectors.size() << sectorShift);
    // Runs on across the DIFAT sectors, starting after the entries kept in the header; places past
    // the last FAT sector get the free mark.
    size_t listed = HeaderDifatCount;
    for (size_t d = 0; d < location.difatSectors.size(); ++d) {
        uint8_t* sector = bytes.data() + (d << sectorShift);
        for (size_t i = 0; i + 1 < perSector; ++i, ++listed)
            WriteU32(sector + 4 * i, listed < location.fatSectors.size() ? location.fatSectors[listed] : FreeSector);
        uint32_t next = d + 1 < location.difatSectors.size() ? location.difatSectors[d + 1] : EndOfChain;
        WriteU32(sector + 4 * (perSector - 1), next);
    }
    return bytes;
}

std::vector<uint8_t> SerializeTable(const std::vector<uint32_t>& table, size_t sectors, uint32_t sectorShift)
{
    std::vector<uint8_t> bytes(sectors << sectorShift);
    size_t words = bytes.size() / 4;
    // `sectors` must be enough for the table, for entries beyond it are not written. A table of
    // 130 entries in two 512-byte sectors gets 126 free marks.
    for (size_t i = 0; i < words; ++i)
        WriteU32(bytes.data() + 4 * i, i < table.size() ? table[i] : FreeSector);
    return bytes;
}

} // namespace cfb
