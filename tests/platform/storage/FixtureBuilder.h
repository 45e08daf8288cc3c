/*
 * Builds a whole compound file in memory. Callers first store stream contents as chains, which
 * gives them start sectors, then fill in and link the directory entries, and then call build()
 * once. That call appends the mini stream, its table, the directory, the FAT and the DIFAT
 * sectors, and puts the header in front. Afterwards the offset functions tell where a given
 * sector, entry or link lies in the result, so that a test can patch it.
 */
#pragma once
// Compound files laid out by hand, sector by sector, for the tests that
// read what other writers may produce (mini streams, DIFAT sectors, deep
// trees, version 4) and for the damage tests, which patch the result. The
// layout is written here field by field, independently of the library.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace storagetest {

// Has the same value as FreeSector but another place: this one ends a link between directory
// entries, the other marks unused FAT and DIFAT slots.
constexpr uint32_t NoStream = 0xFFFFFFFF;
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FreeSector = 0xFFFFFFFF;
// FatMark and DifatMark stand in the FAT at the sectors that hold the FAT and DIFAT themselves, so
// that these belong to no chain.
constexpr uint32_t FatMark = 0xFFFFFFFD;
constexpr uint32_t DifatMark = 0xFFFFFFFC;

// One directory record before it is written. The defaults give a black stream with no relatives
// and no data; left, right and child are indexes into the builder's `entries`.
struct FixtureEntry {
    std::u16string name;
    uint8_t type = 2;
    uint8_t colour = 1;
    uint32_t left = NoStream;
    uint32_t right = NoStream;
    uint32_t child = NoStream;
    uint32_t start = EndOfChain;
    uint64_t size = 0;
};

// Low byte first, whatever the machine's own order. The bytes must already exist, as the vector
// isn't grown; the same goes for the two functions below.
inline void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutU64(std::vector<uint8_t>& bytes, size_t at, uint64_t value)
{
    PutU32(bytes, at, static_cast<uint32_t>(value));
    PutU32(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

class FixtureBuilder {
public:
    // Version 3 (512-byte sectors) or 4 (4096-byte sectors).
    explicit FixtureBuilder(uint16_t version = 3) : m_version(version), m_shift(version == 4 ? 12 : 9) {}

    uint32_t sectorSize() const { return 1u << m_shift; }

    // Stores `bytes` in new consecutive sectors linked as one chain.
    uint32_t addChain(const std::string& bytes)
    {
        // Rounds up: 5000 bytes in 512-byte sectors give (5000 + 511) / 512 = 10. No bytes take no
        // sector, and the chain is just EndOfChain.
        size_t count = (bytes.size() + sectorSize() - 1) / sectorSize();
        if (count == 0)
            return EndOfChain;
        // m_sectors and m_fat grow in step, so the next index is both the new sector's number and
        // the place of its FAT link.
        uint32_t first = static_cast<uint32_t>(m_sectors.size());
        for (size_t i = 0; i < count; ++i) {
            std::vector<uint8_t> sector(sectorSize(), 0);
            size_t offset = i * sectorSize();
            // The last sector may be partly filled: of 5000 bytes, 392 are left for the tenth, and
            // the rest of it stays zero.
            std::memcpy(sector.data(), bytes.data() + offset, std::min<size_t>(sectorSize(), bytes.size() - offset));
            m_sectors.push_back(std::move(sector));
            m_fat.push_back(i + 1 < count ? first + static_cast<uint32_t>(i) + 1 : EndOfChain);
        }
        return first;
    }

    // Stores `bytes` in the mini stream as one chain of 64-byte sectors.
    uint32_t addMiniChain(const std::string& bytes)
    {
        size_t count = (bytes.size() + 63) / 64;
        if (count == 0)
            return EndOfChain;
        // Mini sectors are numbered on their own from 0, by their place in m_miniFat.
        uint32_t first = static_cast<uint32_t>(m_miniFat.size());
        for (size_t i = 0; i < count; ++i)
            m_miniFat.push_back(i + 1 < count ? first + static_cast<uint32_t>(i) + 1 : EndOfChain);
        std::string padded = bytes;
        // Filled up to whole mini sectors, so that mini sector n starts at byte 64 * n of the mini
        // stream for the next chain as well.
        padded.resize(count * 64, '\0');
        m_miniStream += padded;
        return first;
    }

    // Entry 0 is the root entry; the caller links the rest.
    std::vector<FixtureEntry> entries{FixtureEntry{u"Root Entry", 5}};
    // At least this many FAT sectors (more than 109 needs DIFAT sectors).
    uint32_t minimumFatSectors = 0;

    // Where build() put things.
    std::vector<uint32_t> fatSectors;
    std::vector<uint32_t> difatSectors;
    uint32_t directoryStart = EndOfChain;
    uint32_t miniFatStart = EndOfChain;
    uint32_t miniStreamStart = EndOfChain;

    // The header takes the place of one sector, hence the + 1: sector 0 starts at 512 in version 3
    // and at 4096 in version 4.
    uint64_t sectorOffset(uint32_t sector) const { return (static_cast<uint64_t>(sector) + 1) << m_shift; }
    // Valid only after build(). Plain arithmetic is enough because addChain laid the directory in
    // consecutive sectors; the same holds for miniFatEntryOffset.
    uint64_t entryOffset(uint32_t index) const { return sectorOffset(directoryStart) + 128ull * index; }
    uint64_t fatEntryOffset(uint32_t sector) const
    {
        // With 512-byte sectors a FAT sector holds 128 links, so the link of sector 130 is at byte
        // 8 of the second one.
        uint32_t perSector = sectorSize() / 4;
        return sectorOffset(fatSectors[sector / perSector]) + 4ull * (sector % perSector);
    }
    uint64_t miniFatEntryOffset(uint32_t sector) const { return sectorOffset(miniFatStart) + 4ull * sector; }

    // To be called once, since it appends to the stored sectors and lists. The mini stream goes
    // first because the directory records its start and size in the root entry.
    std::vector<uint8_t> build()
    {
        if (!m_miniStream.empty()) {
            miniStreamStart = addChain(m_miniStream);
            entries[0].start = miniStreamStart;
            entries[0].size = m_miniStream.size();
        }
        if (!m_miniFat.empty())
            miniFatStart = addChain(tableBytes(m_miniFat));
        directoryStart = addChain(directoryBytes());

        const uint32_t perSector = sectorSize() / 4;
        uint32_t fatCount = minimumFatSectors;
        uint32_t difatCount = 0;
        // FAT and DIFAT sectors need FAT links of their own, so adding them may call for more. The
        // counts only grow until they cover themselves: 23 sectors first ask for 1 FAT sector, and
        // the 24 that result still fit in it.
        for (;;) {
            uint32_t total = static_cast<uint32_t>(m_sectors.size()) + fatCount + difatCount;
            uint32_t neededFat = std::max(minimumFatSectors, (total + perSector - 1) / perSector);
            // The header lists 109 FAT sectors, and each DIFAT sector lists perSector - 1 more.
            // For 300, the 191 left over at 127 apiece need 2.
            uint32_t neededDifat = neededFat > 109 ? (neededFat - 109 + perSector - 2) / (perSector - 1) : 0;
            if (neededFat <= fatCount && neededDifat <= difatCount)
                break;
            fatCount = std::max(fatCount, neededFat);
            difatCount = std::max(difatCount, neededDifat);
        }
        for (uint32_t i = 0; i < fatCount; ++i) {
            fatSectors.push_back(static_cast<uint32_t>(m_sectors.size()));
            m_sectors.emplace_back(sectorSize(), 0);
            m_fat.push_back(FatMark);
        }
        for (uint32_t i = 0; i < difatCount; ++i) {
            difatSectors.push_back(static_cast<uint32_t>(m_sectors.size()));
            m_sectors.emplace_back(sectorSize(), 0);
            m_fat.push_back(DifatMark);
        }
        // Slots past the last sector are marked free, so the final FAT sector is full. The
        // contents are written only now, when the marks for the FAT and DIFAT sectors are in the
        // list too.
        m_fat.resize(static_cast<size_t>(fatCount) * perSector, FreeSector);
        for (uint32_t i = 0; i < fatCount; ++i) {
            for (uint32_t j = 0; j < perSector; ++j)
                PutU32(m_sectors[fatSectors[i]], 4 * j, m_fat[i * perSector + j]);
        }
        size_t listed = 109;
        for (uint32_t d = 0; d < difatCount; ++d) {
            std::vector<uint8_t>& sector = m_sectors[difatSectors[d]];
            // Stops one short of the sector's end, because the last slot holds the link to the
            // next DIFAT sector. `listed` runs on across sectors, and slots past the end of the
            // list are marked free.
            for (uint32_t j = 0; j + 1 < perSector; ++j, ++listed)
                PutU32(sector, 4 * j, listed < fatSectors.size() ? fatSectors[listed] : FreeSector);
            PutU32(sector, 4 * (perSector - 1), d + 1 < difatCount ? difatSectors[d + 1] : EndOfChain);
        }

        // The header fills a whole sector, so in version 4 zeros follow its fields up to byte
        // 4096.
        std::vector<uint8_t> file(sectorSize(), 0);
        const uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        std::memcpy(file.data(), signature, sizeof(signature));
        PutU16(file, 0x18, 0x3E);
        PutU16(file, 0x1A, m_version);
        PutU16(file, 0x1C, 0xFFFE);
        PutU16(file, 0x1E, static_cast<uint16_t>(m_shift));
        // Sizes are stored as powers of two: 6 stands for the 64-byte mini sectors that
        // addMiniChain uses.
        PutU16(file, 0x20, 6);
        // Version 3 keeps 0 here; only version 4 records the number of directory sectors.
        PutU32(file, 0x28, m_version == 4 ? static_cast<uint32_t>(directoryBytes().size() >> m_shift) : 0);
        PutU32(file, 0x2C, fatCount);
        PutU32(file, 0x30, directoryStart);
        // The size from which a stream lives in whole sectors. Callers must choose between
        // addChain and addMiniChain by the same limit.
        PutU32(file, 0x38, 4096);
        PutU32(file, 0x3C, miniFatStart);
        PutU32(file, 0x40, m_miniFat.empty() ? 0 : static_cast<uint32_t>((m_miniFat.size() * 4 + sectorSize() - 1) >> m_shift));
        PutU32(file, 0x44, difatCount ? difatSectors.front() : EndOfChain);
        PutU32(file, 0x48, difatCount);
        for (uint32_t i = 0; i < 109; ++i)
            PutU32(file, 0x4C + 4 * i, i < fatSectors.size() ? fatSectors[i] : FreeSector);
        for (const std::vector<uint8_t>& sector : m_sectors)
            file.insert(file.end(), sector.begin(), sector.end());
        return file;
    }

private:
    std::string tableBytes(const std::vector<uint32_t>& table) const
    {
        std::vector<uint8_t> bytes(table.size() * 4);
        for (size_t i = 0; i < table.size(); ++i)
            PutU32(bytes, 4 * i, table[i]);
        return std::string(bytes.begin(), bytes.end());
    }

    std::string directoryBytes() const
    {
        size_t perSector = sectorSize() / 128;
        // Rounds up to whole sectors: at four records per 512-byte sector, 6 entries become 8.
        size_t count = (entries.size() + perSector - 1) / perSector * perSector;
        std::vector<uint8_t> bytes(count * 128, 0);
        for (size_t i = 0; i < count; ++i) {
            size_t at = i * 128;
            // Padding records keep type 0 and need explicit empty links, because a zero there
            // would point to the root.
            if (i >= entries.size()) {
                PutU32(bytes, at + 0x44, NoStream);
                PutU32(bytes, at + 0x48, NoStream);
                PutU32(bytes, at + 0x4C, NoStream);
                continue;
            }
            const FixtureEntry& entry = entries[i];
            for (size_t c = 0; c < entry.name.size() && c < 32; ++c)
                PutU16(bytes, at + 2 * c, entry.name[c]);
            PutU16(bytes, at + 0x40, static_cast<uint16_t>(2 * (entry.name.size() + 1)));
            bytes[at + 0x42] = entry.type;
            bytes[at + 0x43] = entry.colour;
            PutU32(bytes, at + 0x44, entry.left);
            PutU32(bytes, at + 0x48, entry.right);
            PutU32(bytes, at + 0x4C, entry.child);
            PutU32(bytes, at + 0x74, entry.start);
            PutU64(bytes, at + 0x78, entry.size);
        }
        return std::string(bytes.begin(), bytes.end());
    }

    uint16_t m_version;
    uint32_t m_shift;
    // One element per sector, without the header; m_fat holds the link of the sector with the same
    // index.
    std::vector<std::vector<uint8_t>> m_sectors;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::string m_miniStream;
};

} // namespace storagetest
