#pragma once
// The sector chains of a compound file: the FAT (found through the header
// and the DIFAT sectors) and the mini FAT, followed with every link
// checked, and their building when the file is written.
#include "platform/storage/format/CompoundFileHeader.h"
#include "platform/storage/format/SectorSpace.h"
#include "platform/storage/interfaces/ILockBytes.h"

#include <vector>

namespace cfb {

// Follows chains of one table while a file is read. Each sector may belong
// to one chain only, so the walks together touch every sector at most once.
class ChainFollower {
public:
    // `limit` sectors are valid: those both in the table and in the file.
    ChainFollower(const std::vector<uint32_t>& table, uint32_t limit);

    // Marks a sector as used; STG_E_DOCFILECORRUPT when it is out of range
    // or used already.
    [[nodiscard]] HRESULT claim(uint32_t sector);
    // The chain from `start` to its end mark. A link out of range, a free
    // or special mark inside the chain, or a sector met twice (a cycle, or
    // chains that cross) gives STG_E_DOCFILECORRUPT. An end mark as the
    // start is an empty chain.
    [[nodiscard]] HRESULT follow(uint32_t start, std::vector<uint32_t>& chain);

private:
    const std::vector<uint32_t>& m_table;
    uint32_t m_limit;
    std::vector<bool> m_used;
};

// The FAT sectors, in order, and the DIFAT sectors that list those past
// the header's 109.
struct FatLocation {
    std::vector<uint32_t> fatSectors;
    std::vector<uint32_t> difatSectors;
};

// Reads the FAT of a file with `fileSectors` sectors after its header.
// The counts in the header are checked against the file before anything
// is allocated; a FAT or DIFAT sector out of the file or listed twice, or
// a DIFAT chain that ends early, gives STG_E_DOCFILECORRUPT.
[[nodiscard]] HRESULT LoadFat(ILockBytes& bytes, const CompoundFileHeader& header, uint32_t fileSectors,
    std::vector<uint32_t>& fat, FatLocation& location);

// Reads a table stored in the sectors of `chain` (the mini FAT).
[[nodiscard]] HRESULT LoadTable(ILockBytes& bytes, uint32_t sectorShift, const std::vector<uint32_t>& chain,
    std::vector<uint32_t>& table);

// Allocates FAT and DIFAT sectors from `space` until the FAT covers every
// sector of the space, its own included.
[[nodiscard]] HRESULT AllocateFat(SectorSpace& space, uint32_t sectorShift, FatLocation& location);

// Writes `chain` into `table` as links ending in the end mark.
void LinkChain(std::vector<uint32_t>& table, const std::vector<uint32_t>& chain);

// The DIFAT sectors' contents, and the header's list of the first FAT sectors.
std::vector<uint8_t> BuildDifat(const FatLocation& location, uint32_t sectorShift, CompoundFileHeader& header);

// A table as little-endian words, filled to whole sectors with free marks.
std::vector<uint8_t> SerializeTable(const std::vector<uint32_t>& table, size_t sectors, uint32_t sectorShift);

} // namespace cfb
