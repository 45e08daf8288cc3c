/*
 * Turns an element tree into the on-disk structures and stores them with the header last. A
 * StructureWriter lives for one call: it builds the directory and mini FAT in memory, allocates
 * sectors for them and for the FAT and DIFAT, links the FAT, writes all four and then the header.
 * Until the header is stored the allocated sectors are the writer's, and its destructor gives them
 * back; afterwards WriteCompoundFile passes their list to the caller.
 */
#include "platform/storage/compound/CompoundFileWriter.h"

#include "platform/storage/compound/AllocationTable.h"
#include "platform/storage/compound/DirectoryTree.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/lockbytes/LockBytesIo.h"

#include <cstring>

namespace cfb {

namespace {

// Rounds up to whole sectors: at shift 9, 1000 bytes give (1000 + 511) >> 9 = 2, 512 bytes give 1
// and 0 bytes give 0.
size_t sectorsFor(uint64_t bytes, uint32_t shift)
{
    return static_cast<size_t>((bytes + (uint64_t{1} << shift) - 1) >> shift);
}

// On failure `taken` keeps the sectors already allocated, so that the writer's destructor can find
// and release them.
HRESULT allocateMany(SectorSpace& sectors, size_t count, std::vector<uint32_t>& taken)
{
    taken.clear();
    for (size_t i = 0; i < count; ++i) {
        uint32_t sector = 0;
        HRESULT hr = sectors.allocate(sector);
        if (FAILED(hr))
            return hr;
        taken.push_back(sector);
    }
    return S_OK;
}

// Slots past the last entry are filled with default entries up to the end of the sector: 5 entries
// of 128 bytes need two 512-byte sectors, which hold 8 slots, so 3 are unused.
std::vector<uint8_t> serializeDirectory(const std::vector<DirectoryEntry>& entries, size_t sectors, uint32_t shift)
{
    std::vector<uint8_t> bytes(sectors << shift);
    const DirectoryEntry unused;
    for (size_t offset = 0, i = 0; offset < bytes.size(); offset += DirectoryEntrySize, ++i)
        (i < entries.size() ? entries[i] : unused).serialize(bytes.data() + offset);
    return bytes;
}

class StructureWriter {
public:
    StructureWriter(ILockBytes& bytes, SectorSpace& sectors, uint32_t shift)
        : m_bytes(bytes), m_sectors(sectors), m_shift(shift)
    {
    }
    // Gives back the sectors of a write that failed, list by list: building
    // taken() would allocate, and the failure may be that memory ran out.
    ~StructureWriter()
    {
        if (m_kept)
            return;
        for (const std::vector<uint32_t>* list :
            {&m_directory, &m_miniFat, &m_fat.fatSectors, &m_fat.difatSectors}) {
            for (uint32_t sector : *list)
                m_sectors.release(sector);
        }
    }

    HRESULT write(CompoundFileHeader& header, const Element& state, uint32_t miniSectorCount, bool flush)
    {
        const std::vector<DirectoryEntry> entries = BuildDirectoryEntries(state);
        // Mini sectors that no element links stay marked free.
        std::vector<uint32_t> miniFat(miniSectorCount, FreeSector);
        ForEachElement(state, [&](const Element& element) {
            if (element.mini)
                LinkChain(miniFat, element.sectors);
        });

        HRESULT hr = allocateMany(m_sectors, sectorsFor(uint64_t{entries.size()} * DirectoryEntrySize, m_shift),
            m_directory);
        if (SUCCEEDED(hr))
            hr = allocateMany(m_sectors, sectorsFor(uint64_t{miniFat.size()} * 4, m_shift), m_miniFat);
        // The FAT comes last because it has to cover the directory and mini FAT sectors just taken
        // as well as its own and the DIFAT's.
        if (SUCCEEDED(hr))
            hr = AllocateFat(m_sectors, m_shift, m_fat);
        if (FAILED(hr))
            return hr;

        // An entry takes 4 bytes, so a 512-byte sector holds 128 and two FAT sectors describe 256
        // sectors. What is not linked or marked below stays free.
        std::vector<uint32_t> fat(m_fat.fatSectors.size() * ((size_t{1} << m_shift) / 4), FreeSector);
        ForEachElement(state, [&](const Element& element) {
            if (!element.mini)
                LinkChain(fat, element.sectors);
        });
        LinkChain(fat, m_directory);
        LinkChain(fat, m_miniFat);
        // FAT and DIFAT sectors are marked, not chained: they are listed through the header and
        // the DIFAT instead.
        for (uint32_t sector : m_fat.fatSectors)
            fat[sector] = FatSectorMark;
        for (uint32_t sector : m_fat.difatSectors)
            fat[sector] = DifatSectorMark;

        // The file ends with its last held sector, each sector whole.
        hr = m_bytes.SetSize(ULARGE_INTEGER{SectorOffset(m_sectors.end(), m_shift)});
        if (SUCCEEDED(hr))
            hr = writeSectors(m_directory, serializeDirectory(entries, m_directory.size(), m_shift));
        if (SUCCEEDED(hr))
            hr = writeSectors(m_miniFat, SerializeTable(miniFat, m_miniFat.size(), m_shift));
        if (SUCCEEDED(hr))
            hr = writeSectors(m_fat.fatSectors, SerializeTable(fat, m_fat.fatSectors.size(), m_shift));
        // The new values go into a copy, so a failure at any step leaves the caller's header as it
        // was.
        CompoundFileHeader written = header;
        if (SUCCEEDED(hr))
            hr = writeSectors(m_fat.difatSectors, BuildDifat(m_fat, m_shift, written));
        if (SUCCEEDED(hr) && flush)
            hr = m_bytes.Flush();
        if (FAILED(hr))
            return hr;

        // The root entry always exists, so the directory has at least one sector and front() is
        // valid.
        written.firstDirectorySector = m_directory.front();
        // The format keeps this count at zero in version 3 files.
        written.directorySectorCount = written.majorVersion == Version3 ? 0 : static_cast<uint32_t>(m_directory.size());
        written.firstMiniFatSector = m_miniFat.empty() ? EndOfChain : m_miniFat.front();
        written.miniFatSectorCount = static_cast<uint32_t>(m_miniFat.size());
        uint8_t image[HeaderSize];
        written.serialize(image);
        hr = WriteAll(m_bytes, 0, image, sizeof(image));
        if (SUCCEEDED(hr) && flush)
            hr = m_bytes.Flush();
        if (FAILED(hr))
            return hr;
        header = written;
        // From here the destructor releases nothing; the sectors pass to the caller through
        // taken().
        m_kept = true;
        return S_OK;
    }

    std::vector<uint32_t> taken() const
    {
        std::vector<uint32_t> all = m_directory;
        all.insert(all.end(), m_miniFat.begin(), m_miniFat.end());
        all.insert(all.end(), m_fat.fatSectors.begin(), m_fat.fatSectors.end());
        all.insert(all.end(), m_fat.difatSectors.begin(), m_fat.difatSectors.end());
        return all;
    }

private:
    HRESULT writeSectors(const std::vector<uint32_t>& sectors, const std::vector<uint8_t>& image)
    {
        return WriteSectors(m_bytes, m_shift, sectors.data(), sectors.size(), image.data());
    }

    ILockBytes& m_bytes;
    SectorSpace& m_sectors;
    uint32_t m_shift;
    // Each list is in chain order: sector i of it holds part i of the image.
    std::vector<uint32_t> m_directory;
    std::vector<uint32_t> m_miniFat;
    FatLocation m_fat;
    bool m_kept = false;
};

} // namespace

// On failure `structure` keeps its old contents, and leaving the function releases the new
// sectors.
HRESULT WriteCompoundFile(ILockBytes& bytes, CompoundFileHeader& header, const Element& state, SectorSpace& sectors,
    uint32_t miniSectorCount, bool flush, std::vector<uint32_t>& structure)
{
    StructureWriter writer(bytes, sectors, header.sectorShift);
    HRESULT hr = writer.write(header, state, miniSectorCount, flush);
    if (SUCCEEDED(hr))
        structure = writer.taken();
    return hr;
}

} // namespace cfb
