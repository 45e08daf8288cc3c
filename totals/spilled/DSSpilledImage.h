#pragma once
// The byte image of a spilled totaller: a 38-byte header, one 44-byte
// header per level (the report level first), the summary values of each
// level (the deepest first), then each level's group records, range
// records, hierarchy entries and, on level 1, the name table with its
// names. Integers are little-endian; offsets count from the image's base.
//
// Loading trusts nothing: every count, offset and record size is checked
// against the image length and the fixed record sizes (16, 16, 6) before
// anything is allocated or sought, then the groups against one another:
// each level's groups follow one another from position 0 to the report's
// record count, each inside one group of the level above, their record
// numbers below the record limit and their summary values in order after
// the headers. A damaged header is 30352, a damaged level header or level
// contents 30372.
#include "data/totals/DSGroupPath.h"
#include "totals/spilled/DSSpilledStructCollection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSFileBase;
class DSSpilledGridPart;

namespace DSSpilledImageFormat {
constexpr uint16_t Version = 0x0901;
constexpr uint16_t OldestVersion = 0x0550;
// The version that was never a released image.
constexpr uint16_t RefusedVersion = 0x0900;
// Versions up to this one keep each group's summary values in one block of
// fixed size.
constexpr uint16_t LastFixedBlockVersion = 0x0551;
constexpr uint16_t HeaderLength = 38;
constexpr uint16_t ShortestHeaderLength = 24;
constexpr uint32_t LevelHeaderLength = 44;
constexpr uint32_t ShortestLevelHeaderLength = 32;
constexpr uint16_t GridFormatWord = 0x0B00;
constexpr uint16_t LegacyGridFormatWord = 0x0600;
constexpr uint32_t None = 0xFFFFFFFF;
// A level-1 name is stored when its UTF-16 bytes with the NUL are below
// this; a longer one is derived from the group's records.
constexpr uint32_t StoredNameLimit = 101;
// The report level and at most 25 group levels.
constexpr uint16_t MaxLevels = 26;
// Group record words.
constexpr uint32_t MergedBit = 0x40000000;
constexpr uint32_t MergeFlagBit = 0x80000000;
constexpr uint32_t RecordNumberMask = 0x3FFFFFFF;
// The most summary bytes one group's values are read from.
constexpr uint32_t MaxGroupSummaryBytes = 0x100000;
} // namespace DSSpilledImageFormat

struct DSSpilledImageHeader {
    uint16_t version = DSSpilledImageFormat::Version;
    uint16_t headerLength = DSSpilledImageFormat::HeaderLength;
    uint16_t levelCount = 0;
    uint16_t gridRecordSize = 0;
    uint32_t gridEntryCount = 0;
    uint32_t legacyPosition1 = 0;
    uint32_t legacyPosition2 = 0;
    uint32_t gridDataLength = 0;
    uint32_t gridKeyTableOffset = DSSpilledImageFormat::None;
    uint32_t gridDataOffset = DSSpilledImageFormat::None;
    uint16_t gridFormatWord = DSSpilledImageFormat::GridFormatWord;
    uint32_t reserved = 0;
};

struct DSSpilledLevelHeader {
    uint32_t headerLength = DSSpilledImageFormat::LevelHeaderLength;
    uint16_t groupRecordSize = DSSpilledSubtotallerCollection::RecordSize;
    uint16_t rangeRecordSize = DSSpilledSubtotallerCollection::RecordSize;
    uint32_t groupCount = 0;
    uint32_t groupsOffset = DSSpilledImageFormat::None;
    uint32_t rangeCount = 0;
    uint32_t rangesOffset = DSSpilledImageFormat::None;
    uint32_t summaryBase = 0;
    uint32_t summaryLength = 0;
    uint32_t hierarchyOffset = DSSpilledImageFormat::None;
    uint32_t reserved = DSSpilledImageFormat::None;
    uint32_t namesOffset = DSSpilledImageFormat::None;
};

// One group record of a level: four words.
struct DSSpilledGroupRecord {
    uint32_t words[4] = {0, 0, 0, DSSpilledImageFormat::None};
};

// One level of an image: what a writer fills and a loader reads back.
struct DSSpilledImageLevel {
    DSSpilledImageLevel();
    DSSpilledImageLevel(const DSSpilledImageLevel&) = delete;
    DSSpilledImageLevel& operator=(const DSSpilledImageLevel&) = delete;

    bool hierarchical = false;
    DSSpilledSubtotallerCollection groups;
    DSSpilledSubtotallerCollection ranges;
    DSSpilledHierarchyInfoCollection hierarchy;
    // Writing: the level's summary values, each group's word 3 an offset
    // into them.
    std::vector<uint8_t> summaryValues;
    // Writing, while the groups close one by one: the level's earlier
    // summary values moved out of memory into a stream of their own (not
    // owned), `spilledSummaryLength` bytes from its start; the values in
    // `summaryValues` follow them.
    CSFileBase* summarySpill = nullptr;
    uint32_t spilledSummaryLength = 0;
    // Writing (level 1): each group's name.
    std::vector<std::u16string> names;
    // Loaded (level 1): per group (name offset from the names offset or
    // None, name bytes with the NUL or 0).
    std::vector<std::pair<uint32_t, uint32_t>> nameTable;
    DSSpilledLevelHeader header;
};

class DSSpilledImage {
public:
    // An image of `levelCount` levels (the report and its group levels);
    // at most 26.
    explicit DSSpilledImage(uint16_t levelCount);
    DSSpilledImage(const DSSpilledImage&) = delete;
    DSSpilledImage& operator=(const DSSpilledImage&) = delete;

    uint16_t getLevelCount() const { return static_cast<uint16_t>(m_levels.size()); }
    DSSpilledImageLevel& level(uint16_t index) { return *m_levels[index]; }
    const DSSpilledImageLevel& level(uint16_t index) const { return *m_levels[index]; }
    const DSSpilledImageHeader& header() const { return m_header; }
    uint32_t getBase() const { return m_base; }
    // Versions up to 0x0551 keep each group's values in a block of fixed
    // size with texts in place.
    bool holdsFixedBlocks() const { return m_header.version <= DSSpilledImageFormat::LastFixedBlockVersion; }
    uint32_t getLength() const { return m_length; }
    // The cross-tab grids of the groups (not owned; none: the image holds
    // no grids). Writing appends the part after the level collections and
    // names it in the header; loading hands the part the header's place,
    // and an image naming grid entries without a part is damaged (30352).
    void setGridPart(DSSpilledGridPart* part) { m_gridPart = part; }
    // The records the groups of a loaded image may name (None, the
    // default: any): an image saved over a data source's saved records
    // names none past them. Before load.
    void setRecordLimit(uint32_t records) { m_recordLimit = records; }
    // Neither written nor loaded yet: a first pass is still appending
    // groups, and the reads below answer from what it appended so far.
    bool isBeingFilled() const { return m_length == 0; }

    // Appends the image at the end of `stream`: the level collections as
    // filled (trimmed first), the summary values, and level 1's names.
    // 30362 (before the collections), 30355 (the collections) or 30353 (the
    // header) with the cause.
    [[nodiscard]] uint32_t write(CSFileBase& stream);
    // Reads the image of `length` bytes at `base` into this image, which
    // must be fresh (a second load is refused): the header, the level
    // headers and every level's collections and name table. Summary values
    // and names stay in the stream for readSummaryBytes and readName.
    // 30348 for a version this engine does not read, 30352, 30372 or 30370
    // with the cause.
    [[nodiscard]] uint32_t load(CSFileBase& stream, uint32_t base, uint32_t length);

    // The summary bytes of group `group` of a level: at most `limit` bytes
    // from its offset to the end of the level's summary values. Empty for a
    // group without values. 30365 with the cause.
    [[nodiscard]] uint32_t readSummaryBytes(CSFileBase& stream, uint16_t levelIndex, uint32_t group,
                                            std::vector<uint8_t>& bytes,
                                            uint32_t limit = DSSpilledImageFormat::MaxGroupSummaryBytes) const;
    // The stored name of a level-1 group; `stored` false when the name is
    // left to be derived from the group's records. 30365 with the cause.
    [[nodiscard]] uint32_t readName(CSFileBase& stream, uint32_t group, std::u16string& name, bool& stored) const;

    // The record number at output position `position`: from the deepest
    // level's group holding it, through its range records for a merged
    // group. 30367 when no group holds the position.
    [[nodiscard]] uint32_t locateRecord(uint32_t position, uint32_t& number);
    // The path of the group of `levelIndex` holding `position` and its
    // index among the level's groups. 30349 with cause 30347 for a level
    // past the image, with cause 30392 when no group holds the position.
    [[nodiscard]] uint32_t findGroupPath(uint16_t levelIndex, uint32_t position, DSGroupPath& path,
                                         uint32_t& groupIndex);

private:
    [[nodiscard]] uint32_t readHeader(CSFileBase& stream);
    [[nodiscard]] uint32_t readLevelHeader(CSFileBase& stream, DSSpilledImageLevel& level, uint16_t index,
                                           uint32_t& at);
    [[nodiscard]] uint32_t readCollections(CSFileBase& stream, DSSpilledImageLevel& level);
    [[nodiscard]] uint32_t checkGroupRecords(const DSSpilledImageLevel& level) const;
    [[nodiscard]] uint32_t checkGroupTree() const;
    [[nodiscard]] uint32_t checkLevelGroups(uint16_t index, uint64_t records) const;
    [[nodiscard]] uint32_t checkSummaryPlaces() const;
    [[nodiscard]] uint32_t readPendingSummaryBytes(const DSSpilledImageLevel& level, uint32_t offset,
                                                   std::vector<uint8_t>& bytes, uint32_t limit) const;
    [[nodiscard]] uint32_t writeGridPart(CSFileBase& stream, uint32_t base, uint64_t& at);
    [[nodiscard]] uint32_t readGridPart(CSFileBase& stream);

    std::vector<std::unique_ptr<DSSpilledImageLevel>> m_levels;
    DSSpilledImageHeader m_header;
    DSSpilledGridPart* m_gridPart = nullptr;
    uint32_t m_base = 0;
    uint32_t m_length = 0;
    // Where the header and the level headers end.
    uint32_t m_headersLength = 0;
    uint32_t m_recordLimit = DSSpilledImageFormat::None;
};
