/*
 * Builds a LoadedFile from raw bytes in an order where later steps rest on earlier ones: header,
 * FAT, directory chain, element tree, mini FAT, then the streams' sector lists. One ChainFollower
 * walks chains of regular sectors through the FAT, a second walks chains of mini sectors through
 * the mini FAT. Each stream's list is cut to what its size needs and checked against the bytes
 * that exist. The root goes before the other streams because its data is the space the mini
 * sectors lie in.
 */
#include "platform/storage/compound/CompoundFileLoader.h"

#include "platform/storage/compound/AllocationTable.h"
#include "platform/storage/compound/DirectoryTree.h"
#include "platform/storage/format/CompoundFileFormat.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/lockbytes/LockBytesIo.h"

#include <algorithm>

namespace cfb {

namespace {

// Takes the chain holding `size` bytes in units of 1 << `unitShift`. A
// chain may run on past what the size needs; the rest is left unused.
HRESULT takeChain(ChainFollower& follower, uint32_t start, uint64_t size, uint32_t unitShift,
    std::vector<uint32_t>& sectors)
{
    sectors.clear();
    // An empty stream has no chain, so its start sector is not looked at.
    if (size == 0)
        return S_OK;
    std::vector<uint32_t> chain;
    HRESULT hr = follower.follow(start, chain);
    if (FAILED(hr))
        return hr;
    // 1000 bytes in 512-byte units need 2: a chain of 1 is damage, and a chain of 3 loses its last
    // sector.
    const uint64_t needed = UnitsFor(size, unitShift);
    if (chain.size() < needed)
        return STG_E_DOCFILECORRUPT;
    chain.resize(static_cast<size_t>(needed));
    sectors = std::move(chain);
    return S_OK;
}

// Whether every byte of the data lies within `limit`: unit i of the list
// starts at base + (sector << unitShift), the header sector counted in base.
bool dataWithin(const std::vector<uint32_t>& sectors, uint64_t size, uint32_t unitShift, uint64_t base,
    uint64_t limit)
{
    const uint64_t unit = uint64_t{1} << unitShift;
    for (size_t i = 0; i < sectors.size(); ++i) {
        // The last unit counts only for the bytes used, so a file may end inside its last sector:
        // of 1000 bytes in 512-byte units, unit 1 counts 488. The subtraction cannot wrap, since
        // takeChain keeps no more units than the size needs.
        uint64_t bytes = std::min<uint64_t>(unit, size - i * unit);
        if (base + (static_cast<uint64_t>(sectors[i]) << unitShift) + bytes > limit)
            return false;
    }
    return true;
}

} // namespace

HRESULT LoadCompoundFile(ILockBytes& bytes, LoadedFile& file)
{
    uint64_t fileSize = 0;
    HRESULT hr = SizeOf(bytes, fileSize);
    if (FAILED(hr))
        return hr;
    uint8_t head[HeaderSize];
    size_t got = 0;
    hr = ReadAtMost(bytes, 0, head, sizeof(head), got);
    if (FAILED(hr))
        return hr;
    // The signature is judged before the length: a short file that has it is damaged, one without
    // it is not a compound file at all.
    if (!HasSignature(head, got))
        return STG_E_FILEALREADYEXISTS;
    if (got < HeaderSize)
        return STG_E_DOCFILECORRUPT;
    CompoundFileHeader& header = file.header;
    hr = header.parse(head);
    if (FAILED(hr))
        return hr;
    const uint32_t shift = header.sectorShift;
    const uint64_t sectorSize = header.sectorSize();
    // The header takes up a whole sector; with a shorter file the subtraction below would wrap.
    if (fileSize < sectorSize)
        return STG_E_DOCFILECORRUPT;
    // No stream holds more than the bytes after the header: a larger size
    // is forged, and refusing it here keeps every count below from
    // reaching the edge of 64 bits.
    const uint64_t capacity = fileSize - sectorSize;
    uint64_t sectors = UnitsFor(capacity, shift);
    // The cap comes before the cast, so a huge file cannot wrap round to a small 32-bit count.
    file.fileSectors = static_cast<uint32_t>(std::min<uint64_t>(sectors, uint64_t{MaxRegularSector} + 1));

    std::vector<uint32_t> fat;
    FatLocation location;
    hr = LoadFat(bytes, header, file.fileSectors, fat, location);
    if (FAILED(hr))
        return hr;
    // The FAT and DIFAT sectors are claimed first, then this same follower takes the directory,
    // mini FAT, root and big stream chains.
    ChainFollower big(fat, file.fileSectors);
    for (uint32_t sector : location.fatSectors) {
        if (FAILED(big.claim(sector)))
            return STG_E_DOCFILECORRUPT;
    }
    for (uint32_t sector : location.difatSectors) {
        if (FAILED(big.claim(sector)))
            return STG_E_DOCFILECORRUPT;
    }

    std::vector<uint32_t> directoryChain;
    hr = big.follow(header.firstDirectorySector, directoryChain);
    if (FAILED(hr))
        return hr;
    if (directoryChain.empty())
        return STG_E_DOCFILECORRUPT;
    std::vector<uint8_t> directory(directoryChain.size() << shift);
    hr = ReadSectors(bytes, shift, directoryChain.data(), directoryChain.size(), directory.data(),
        STG_E_DOCFILECORRUPT);
    if (FAILED(hr))
        return hr;
    std::vector<ReadElement> streams;
    hr = ReadDirectoryTree(directory.data(), static_cast<uint32_t>(directory.size() / DirectoryEntrySize),
        header.majorVersion, file.root, streams);
    if (FAILED(hr))
        return hr;

    std::vector<uint32_t> miniFatChain;
    // FreeSector in the header is read as an absent mini FAT, just like EndOfChain.
    uint32_t miniFatStart = header.firstMiniFatSector == FreeSector ? EndOfChain : header.firstMiniFatSector;
    hr = big.follow(miniFatStart, miniFatChain);
    if (FAILED(hr))
        return hr;
    std::vector<uint32_t> miniFat;
    hr = LoadTable(bytes, shift, miniFatChain, miniFat);
    if (FAILED(hr))
        return hr;

    // The mini stream first: the mini streams' sectors are checked against it.
    Element& root = *file.root;
    if (root.size > capacity)
        return STG_E_DOCFILECORRUPT;
    // ReadDirectoryTree puts the root first in the list, so front() gives the start of the mini
    // stream.
    hr = takeChain(big, streams.front().startSector, root.size, shift, root.sectors);
    if (FAILED(hr))
        return hr;
    if (!dataWithin(root.sectors, root.size, shift, sectorSize, fileSize))
        return STG_E_DOCFILECORRUPT;
    const uint64_t miniSectors = UnitsFor(root.size, MiniSectorShift);
    // A mini sector has to lie in the mini stream and have an entry in the mini FAT, so the
    // smaller count is the limit: a mini stream of 640 bytes allows 10 sectors even when the table
    // has 128 entries.
    ChainFollower mini(miniFat, static_cast<uint32_t>(std::min<uint64_t>(miniSectors, miniFat.size())));
    for (size_t i = 1; i < streams.size(); ++i) {
        Element& stream = *streams[i].element;
        if (stream.size > capacity)
            return STG_E_DOCFILECORRUPT;
        // The cutoff itself is already big: 4095 bytes are mini, 4096 are not.
        stream.mini = stream.size < MiniStreamCutoff;
        if (stream.mini) {
            hr = takeChain(mini, streams[i].startSector, stream.size, MiniSectorShift, stream.sectors);
            if (FAILED(hr))
                return hr;
            // Mini sectors are places in the root's data, so the base is 0 and the limit is the
            // root's size, not the file's.
            if (!dataWithin(stream.sectors, stream.size, MiniSectorShift, 0, root.size))
                return STG_E_DOCFILECORRUPT;
        } else {
            hr = takeChain(big, streams[i].startSector, stream.size, shift, stream.sectors);
            if (FAILED(hr))
                return hr;
            if (!dataWithin(stream.sectors, stream.size, shift, sectorSize, fileSize))
                return STG_E_DOCFILECORRUPT;
        }
    }

    file.structureSectors = location.fatSectors;
    file.structureSectors.insert(file.structureSectors.end(), location.difatSectors.begin(),
        location.difatSectors.end());
    file.structureSectors.insert(file.structureSectors.end(), directoryChain.begin(), directoryChain.end());
    file.structureSectors.insert(file.structureSectors.end(), miniFatChain.begin(), miniFatChain.end());
    return S_OK;
}

} // namespace cfb
