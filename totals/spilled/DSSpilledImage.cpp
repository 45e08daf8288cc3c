/*
 * Writes a spilled totaller's levels as one block at the end of a stream, loads such a block back
 * and answers lookups on it. Writing first computes the layout in memory, then writes headers,
 * summary values, collections and names in that order, and last the grid part, whose place is
 * patched into the header. Loading reads the headers, sizes the collections from them, reads these
 * and checks that groups, ranges and summary values agree, so that the later lookups can follow
 * stored indexes. Offsets in the block count from its base. While the image is still being filled,
 * lookups of values and names go to the levels' memory and own streams instead.
 */
#include "totals/spilled/DSSpilledImage.h"

#include "totals/spilled/DSSpilledGridPart.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"
#include "totals/summaries/TotallerStatus.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace {

namespace SpillFormat = DSSpilledImageFormat;

// Outer code for failures while the layout is made or the summary values are written; the headers
// and the collections have their own codes.
constexpr uint32_t ImagePrefaceFailed = 30362;

// Low byte first whatever the machine's byte order, as getU16 reads it back: 0x0102 is stored as
// 02 01.
void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (uint32_t i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint16_t getU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// The bytes are widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t getU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// Positions are 32-bit but a seek offset is signed.
uint32_t seekTo(CSFileBase& stream, uint32_t position)
{
    // The farthest one signed seek can go. Position 3000000000 takes two: 2147483647 from the
    // beginning, then 852516353 from there.
    constexpr uint32_t Step = std::numeric_limits<int32_t>::max();
    uint32_t reached = 0;
    if (position <= Step)
        return stream.seek(static_cast<int32_t>(position), CSFileBase::begin, reached);
    if (const uint32_t status = stream.seek(static_cast<int32_t>(Step), CSFileBase::begin, reached);
        status != Status::Ok)
        return status;
    return stream.seek(static_cast<int32_t>(position - Step), CSFileBase::current, reached);
}

// Reads exactly `count` bytes; a short read is status 0 with `complete`
// false.
uint32_t readExactly(CSFileBase& stream, uint8_t* buffer, uint32_t count, bool& complete)
{
    uint32_t got = 0;
    const uint32_t status = stream.read(buffer, count, got);
    // False after a failed read as well as a short one. Callers therefore branch on `complete` and
    // pass the status on as the cause, which is 0 for a short read.
    complete = status == Status::Ok && got == count;
    return status;
}

// Whether [offset, offset + count x size) lies within `length`.
bool fits(uint32_t offset, uint64_t count, uint64_t size, uint32_t length)
{
    // The sum is made in 64 bits, so a damaged offset or count can't wrap round to a small value.
    // 3 entries of 16 bytes at offset 100 need a length of at least 148. An absent offset doesn't
    // fit, so callers that allow one test for it first.
    return offset != SpillFormat::None && uint64_t{offset} + count * size <= length;
}

// Field by field rather than as a struct, so no padding gets in. The order fixes the byte offsets
// readHeader uses: grid format word at 32, reserved word at 34, 38 bytes in all. write() counts
// SpillFormat::HeaderLength for them, so a new field has to change that constant and readHeader
// too.
std::vector<uint8_t> headerBytes(const DSSpilledImageHeader& header)
{
    std::vector<uint8_t> out;
    putU16(out, header.version);
    putU16(out, header.headerLength);
    putU16(out, header.levelCount);
    putU16(out, header.gridRecordSize);
    putU32(out, header.gridEntryCount);
    putU32(out, header.legacyPosition1);
    putU32(out, header.legacyPosition2);
    putU32(out, header.gridDataLength);
    putU32(out, header.gridKeyTableOffset);
    putU32(out, header.gridDataOffset);
    putU16(out, header.gridFormatWord);
    putU32(out, header.reserved);
    return out;
}

// 44 bytes in the order readLevelHeader expects. The length comes from the constant, not from
// `header`. The fixed None goes to byte 36, where a reader of a full-length header finds its
// reserved word, and the names offset follows at byte 40.
void appendLevelHeader(std::vector<uint8_t>& out, const DSSpilledLevelHeader& header)
{
    putU32(out, SpillFormat::LevelHeaderLength);
    putU16(out, header.groupRecordSize);
    putU16(out, header.rangeRecordSize);
    putU32(out, header.groupCount);
    putU32(out, header.groupsOffset);
    putU32(out, header.rangeCount);
    putU32(out, header.rangesOffset);
    putU32(out, header.summaryBase);
    putU32(out, header.summaryLength);
    putU32(out, header.hierarchyOffset);
    putU32(out, SpillFormat::None);
    putU32(out, header.namesOffset);
}

// The values a level moved out to its own stream, copied into the image
// a buffer at a time.
uint32_t copySpilledSummaries(const DSSpilledImageLevel& level, CSFileBase& stream)
{
    if (level.spilledSummaryLength == 0)
        return Status::Ok;
    // A length without a stream means the values can't be produced; going on would leave a gap
    // where the header promises values.
    if (!level.summarySpill)
        return ReportError(Status::NotSupported);
    // Lookups may have left the stream anywhere, so the copy starts by rewinding it.
    if (const uint32_t status = level.summarySpill->seekToBegin(); status != Status::Ok)
        return status;
    std::vector<uint8_t> buffer;
    try {
        // At most 16384 bytes, and not empty since the length is not 0 here. A length of 40000 is
        // copied as 16384, 16384 and 7232 bytes.
        buffer.resize(std::min<uint32_t>(level.spilledSummaryLength, 16384));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (uint32_t left = level.spilledSummaryLength; left != 0;) {
        const uint32_t want = std::min<uint32_t>(left, static_cast<uint32_t>(buffer.size()));
        uint32_t got = 0;
        if (const uint32_t status = level.summarySpill->read(buffer.data(), want, got); status != Status::Ok)
            return status;
        // The header with this level's summary length is already in the stream, so a short copy
        // would shift whatever is written after it.
        if (got != want)
            return ReportError(DSTotallerStatus::SpillReadFailed);
        if (const uint32_t status = stream.write(buffer.data(), got); status != Status::Ok)
            return status;
        left -= got;
    }
    return Status::Ok;
}

} // namespace

DSSpilledImageLevel::DSSpilledImageLevel() = default;

DSSpilledImage::DSSpilledImage(uint16_t levelCount)
{
    // A larger count is cut to MaxLevels without an error. The level count is fixed from here on:
    // readHeader refuses an image that holds another number of levels.
    const uint16_t count = std::min(levelCount, SpillFormat::MaxLevels);
    for (uint16_t i = 0; i < count; ++i)
        m_levels.push_back(std::make_unique<DSSpilledImageLevel>());
    m_header.levelCount = count;
}

// Appends the image at the end of `stream`. The first two loops only compute offsets and build the
// name tables; the later ones must write the same pieces in the same order, or the offsets in the
// headers point to the wrong bytes. The base and length are kept only after the last write
// succeeded.
uint32_t DSSpilledImage::write(CSFileBase& stream)
{
    uint32_t base = 0;
    // The image may follow other data, so the end of the stream becomes its base and offsets in
    // the headers are counted from there.
    if (const uint32_t status = stream.seekToEnd(base); status != Status::Ok)
        return ReportError(ImagePrefaceFailed, status);
    // The layout is known before anything is written: the headers, the
    // summary values deepest level first, then each level's collections.
    uint64_t at = SpillFormat::HeaderLength + uint64_t{SpillFormat::LevelHeaderLength} * m_levels.size();
    // Deepest level first. With headers of 38 and 44 bytes, two levels have their values from 38 +
    // 2 x 44 = 126; if level 1 holds 100 bytes, level 0's values start at 226.
    for (size_t i = m_levels.size(); i-- > 0;) {
        DSSpilledImageLevel& level = *m_levels[i];
        if (const uint32_t status = level.groups.trim(); status != Status::Ok)
            return ReportError(ImagePrefaceFailed, status);
        if (const uint32_t status = level.ranges.trim(); status != Status::Ok)
            return ReportError(ImagePrefaceFailed, status);
        if (const uint32_t status = level.hierarchy.trim(); status != Status::Ok)
            return ReportError(ImagePrefaceFailed, status);
        // Starting from a fresh header drops what an earlier write or load left, so the offsets of
        // ranges, hierarchy and names keep their defaults when the level has none.
        level.header = DSSpilledLevelHeader{};
        // Capped instead of cast, which would wrap to a small offset. A capped value doesn't reach
        // the stream: the running total is then too large as well and the size check below refuses
        // the image.
        level.header.summaryBase = static_cast<uint32_t>(std::min<uint64_t>(at, SpillFormat::None));
        // The part moved to the level's own stream and the part still in memory form one run in
        // the image.
        const uint64_t summaryBytes = uint64_t{level.spilledSummaryLength} + level.summaryValues.size();
        level.header.summaryLength = static_cast<uint32_t>(std::min<uint64_t>(summaryBytes, SpillFormat::None));
        at += summaryBytes;
    }
    std::vector<std::vector<uint8_t>> nameTables(m_levels.size());
    // A separate pass, since the collections start after the values of all levels;
    // checkSummaryPlaces insists on that when loading.
    for (size_t i = 0; i < m_levels.size(); ++i) {
        DSSpilledImageLevel& level = *m_levels[i];
        DSSpilledLevelHeader& header = level.header;
        header.groupCount = level.groups.getCount();
        header.groupsOffset = static_cast<uint32_t>(std::min<uint64_t>(at, SpillFormat::None));
        at += uint64_t{header.groupCount} * DSSpilledSubtotallerCollection::RecordSize;
        header.rangeCount = level.ranges.getCount();
        // Without ranges the offset stays unset, which readLevelHeader accepts only together with
        // a range count of 0.
        if (header.rangeCount != 0) {
            header.rangesOffset = static_cast<uint32_t>(std::min<uint64_t>(at, SpillFormat::None));
            at += uint64_t{header.rangeCount} * DSSpilledSubtotallerCollection::RecordSize;
        }
        if (level.hierarchy.getCount() != 0) {
            header.hierarchyOffset = static_cast<uint32_t>(std::min<uint64_t>(at, SpillFormat::None));
            at += uint64_t{level.hierarchy.getCount()} * DSSpilledHierarchyEntry::Size;
        }
        // Names belong to level 1 alone, and the table has one pair for each of its groups. If a
        // name is missing the table is left out altogether, as the pairs couldn't be matched to
        // groups by index.
        if (i == 1 && level.names.size() == header.groupCount) {
            header.namesOffset = static_cast<uint32_t>(std::min<uint64_t>(at, SpillFormat::None));
            // The pairs, then the stored names from the last group to the
            // first, as they are written after the table.
            std::vector<uint8_t>& table = nameTables[i];
            try {
                // A pair left at this start value marks a group whose name is not stored; readName
                // then reports `stored` as false.
                std::vector<std::pair<uint32_t, uint32_t>> pairs(header.groupCount, {SpillFormat::None, 0});
                std::vector<uint8_t> texts;
                const uint64_t pairBytes = uint64_t{header.groupCount} * 8;
                for (size_t g = level.names.size(); g-- > 0;) {
                    const std::u16string& name = level.names[g];
                    // Length in bytes with the closing zero: a name of 4 units takes (4 + 1) x 2 =
                    // 10. One that reaches the limit is skipped, since readName reads into a
                    // buffer of that size.
                    const uint64_t bytes = (uint64_t{name.size()} + 1) * 2;
                    if (bytes >= SpillFormat::StoredNameLimit)
                        continue;
                    // Offsets count from the start of the pairs, not of the image. For names of 1,
                    // 2 and 1 units the pairs take 24 bytes, so group 2 gets offset 24 and length
                    // 4, group 1 offset 28 and length 6, group 0 offset 34 and length 4.
                    pairs[g] = {static_cast<uint32_t>(pairBytes + texts.size()), static_cast<uint32_t>(bytes)};
                    for (const char16_t unit : name)
                        putU16(texts, unit);
                    putU16(texts, 0);
                }
                for (const auto& [offset, length] : pairs) {
                    putU32(table, offset);
                    putU32(table, length);
                }
                table.insert(table.end(), texts.begin(), texts.end());
            } catch (const std::bad_alloc&) {
                return ReportError(ImagePrefaceFailed, ReportError(Status::MemoryFull));
            }
            at += table.size();
        }
    }
    // The last check before the first write, so an image whose positions would not fit in 32 bits
    // is refused with nothing added to the stream. The grid part is not counted yet.
    if (uint64_t{base} + at > SpillFormat::None)
        return ReportError(ImagePrefaceFailed, ReportError(Status::NotSupported));

    m_header.version = SpillFormat::Version;
    m_header.headerLength = SpillFormat::HeaderLength;
    m_header.levelCount = static_cast<uint16_t>(m_levels.size());
    m_header.legacyPosition1 = base;
    m_header.legacyPosition2 = base;
    // Headers go out as one block. The grid fields have no place to name yet; writeGridPart writes
    // the image header a second time if there are entries.
    std::vector<uint8_t> headers = headerBytes(m_header);
    for (const auto& level : m_levels)
        appendLevelHeader(headers, level->header);
    if (const uint32_t status = stream.write(headers.data(), static_cast<uint32_t>(headers.size()));
        status != Status::Ok)
        return ReportError(DSTotallerStatus::ImageHeaderWriteFailed, status);
    // Same order as the layout loop above, and within a level the values from its own stream
    // before those in memory, because the group offsets run over both in that order.
    for (size_t i = m_levels.size(); i-- > 0;) {
        const std::vector<uint8_t>& values = m_levels[i]->summaryValues;
        if (const uint32_t status = copySpilledSummaries(*m_levels[i], stream); status != Status::Ok)
            return ReportError(ImagePrefaceFailed, ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status));
        if (values.empty())
            continue;
        if (const uint32_t status = stream.write(values.data(), static_cast<uint32_t>(values.size()));
            status != Status::Ok)
            return ReportError(ImagePrefaceFailed, ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status));
    }
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const DSSpilledImageLevel& level = *m_levels[i];
        // Groups, ranges, hierarchy and names, as the layout counted them. After the first failure
        // the status keeps the remaining writes of the level from running.
        uint32_t status = level.groups.writeToStream(stream);
        if (status == Status::Ok)
            status = level.ranges.writeToStream(stream);
        if (status == Status::Ok)
            status = level.hierarchy.writeToStream(stream);
        if (status == Status::Ok && !nameTables[i].empty())
            status = stream.write(nameTables[i].data(), static_cast<uint32_t>(nameTables[i].size()));
        if (status != Status::Ok)
            return ReportError(DSTotallerStatus::ImageWriteFailed,
                               ReportError(DSTotallerStatus::LevelCollectionsWriteFailed, status));
    }
    // Last, because the grids' size is not known before they are written; `at` then grows to take
    // them in.
    if (const uint32_t status = writeGridPart(stream, base, at); status != Status::Ok)
        return status;
    m_base = base;
    m_length = static_cast<uint32_t>(at);
    return Status::Ok;
}

// Adds the grids and entries after the finished image and brings the header and `at` up to date.
// Without a part, or without entries, both stay as write() left them.
uint32_t DSSpilledImage::writeGridPart(CSFileBase& stream, uint32_t base, uint64_t& at)
{
    if (!m_gridPart || m_gridPart->getEntryCount() == 0)
        return Status::Ok;
    DSSpilledGridPlace place;
    if (const uint32_t status = m_gridPart->writeGridPart(stream, place); status != Status::Ok)
        return ReportError(DSTotallerStatus::ImageWriteFailed, status);
    // The part reports where its data and table lie but not where they end, so the end is asked
    // from the stream.
    uint32_t end = 0;
    if (const uint32_t status = stream.seekToEnd(end); status != Status::Ok)
        return ReportError(DSTotallerStatus::ImageWriteFailed, status);
    // The subtractions below are unsigned: a position before the base would turn into a huge
    // offset instead of a negative one.
    if (place.gridDataPosition < base || place.tablePosition < base || end < base)
        return ReportError(DSTotallerStatus::ImageWriteFailed, ReportError(Status::NotSupported));
    m_header.gridRecordSize = DSSpilledGridPart::EntrySize;
    m_header.gridEntryCount = place.entryCount;
    m_header.gridDataLength = place.gridDataLength;
    m_header.gridDataOffset = place.gridDataPosition - base;
    m_header.gridKeyTableOffset = place.tablePosition - base;
    m_header.gridFormatWord = SpillFormat::GridFormatWord;
    // The header is written again with the grid part's place.
    const std::vector<uint8_t> header = headerBytes(m_header);
    uint32_t position = 0;
    uint32_t status = stream.seek(static_cast<int32_t>(base), 0, position);
    if (status == Status::Ok)
        status = stream.write(header.data(), static_cast<uint32_t>(header.size()));
    // Back to the end, so that the stream is left after the image and not behind its header.
    if (status == Status::Ok)
        status = stream.seekToEnd(position);
    if (status != Status::Ok)
        return ReportError(DSTotallerStatus::ImageHeaderWriteFailed, status);
    // Replaces the computed length by the real one, grid part included. An image from base 1000 to
    // end 5000 is 4000 bytes long.
    at = end - base;
    return Status::Ok;
}

// Turns the header's offsets back into absolute positions, the reverse of writeGridPart. An image
// with entries but no part to read them has already been refused in readHeader.
uint32_t DSSpilledImage::readGridPart(CSFileBase& stream)
{
    if (m_header.gridEntryCount == 0 || !m_gridPart)
        return Status::Ok;
    DSSpilledGridPlace place;
    place.gridDataPosition = m_base + m_header.gridDataOffset;
    place.gridDataLength = m_header.gridDataLength;
    place.tablePosition = m_base + m_header.gridKeyTableOffset;
    place.entryCount = m_header.gridEntryCount;
    // The older images' texts are taken as UTF-16, as their groups' are.
    const DSSpilledSummaryForm form =
        holdsFixedBlocks() ? DSSpilledSummaryForm::FixedBlockUnicode : DSSpilledSummaryForm::Compact;
    return m_gridPart->readGridPart(stream, place, m_header.gridFormatWord, form);
}

// The steps depend on one another: the headers give the collections their capacity, the
// collections must be read before the tree can be checked, and the grid part is read only for an
// image that passed.
uint32_t DSSpilledImage::load(CSFileBase& stream, uint32_t base, uint32_t length)
{
    m_base = base;
    m_length = length;
    // With the end of the image inside 32 bits, the later sums of the base and a checked offset
    // can't wrap.
    if (uint64_t{base} + length > SpillFormat::None)
        return ReportError(DSTotallerStatus::ImageHeaderDamaged);
    if (const uint32_t status = readHeader(stream); status != Status::Ok)
        return status;
    for (const auto& level : m_levels)
        if (const uint32_t status = readCollections(stream, *level); status != Status::Ok)
            return status;
    if (const uint32_t status = checkGroupTree(); status != Status::Ok)
        return status;
    return readGridPart(stream);
}

// Reads the first 4 bytes for version and length, then as much of the rest as both the image and
// this code know. Shorter headers of older images leave the later fields at defaults; in longer
// ones the extra bytes are stepped over. The level headers follow and are read from here.
uint32_t DSSpilledImage::readHeader(CSFileBase& stream)
{
    const auto damaged = [](uint32_t cause = 0) { return ReportError(DSTotallerStatus::ImageHeaderDamaged, cause); };
    if (m_length < 4)
        return damaged();
    if (const uint32_t status = seekTo(stream, m_base); status != Status::Ok)
        return damaged(status);
    // Zeroed, so a field that a short header ends before reads as 0.
    uint8_t bytes[SpillFormat::HeaderLength] = {};
    bool complete = false;
    if (const uint32_t status = readExactly(stream, bytes, 4, complete); !complete)
        return damaged(status);
    DSSpilledImageHeader header;
    header.version = getU16(bytes);
    if (header.version < SpillFormat::OldestVersion || header.version > SpillFormat::Version || header.version == SpillFormat::RefusedVersion)
        return ReportError(DSTotallerStatus::ImageVersionRefused);
    header.headerLength = getU16(bytes + 2);
    if (header.headerLength < SpillFormat::ShortestHeaderLength || header.headerLength > m_length)
        return damaged();
    // Two limits in one: no more than the header holds, and no more than the buffer holds.
    const uint32_t held = std::min<uint32_t>(header.headerLength, SpillFormat::HeaderLength);
    if (const uint32_t status = readExactly(stream, bytes + 4, held - 4, complete); !complete)
        return damaged(status);
    header.levelCount = getU16(bytes + 4);
    header.gridRecordSize = getU16(bytes + 6);
    header.gridEntryCount = getU32(bytes + 8);
    header.legacyPosition1 = getU32(bytes + 12);
    header.legacyPosition2 = getU32(bytes + 16);
    header.gridDataLength = getU32(bytes + 20);
    // Fields count as present only if the header reaches their end: both offsets end at 32, the
    // format word at 34 and the reserved word at 38.
    const bool hasOffsets = header.headerLength >= 32;
    if (hasOffsets) {
        header.gridKeyTableOffset = getU32(bytes + 24);
        header.gridDataOffset = getU32(bytes + 28);
    }
    header.gridFormatWord = header.headerLength >= 34 ? getU16(bytes + 32) : SpillFormat::LegacyGridFormatWord;
    if (header.headerLength >= 38) {
        header.reserved = getU32(bytes + 34);
        if (header.reserved != 0)
            return damaged(ReportError(Status::NotSupported));
    }
    // The levels were made before loading, and the loop below indexes them by the stored count.
    if (header.levelCount != m_levels.size())
        return damaged();
    // Starts at the stored length rather than at HeaderLength, then moves past one level header
    // after the other; readLevelHeader advances it.
    uint32_t at = header.headerLength;
    for (uint16_t i = 0; i < header.levelCount; ++i)
        if (const uint32_t status = readLevelHeader(stream, *m_levels[i], i, at); status != Status::Ok)
            return damaged(status);
    m_headersLength = at;
    // Can only be settled here, since the test needs the end of the level headers. With base 1000
    // and level headers ending at 200, a second position of 1200 is absolute and gives grid data
    // offset 200; a first position of 1500 then gives key table offset 500.
    if (!hasOffsets) {
        // Older headers kept the grid positions as absolute positions when
        // the second one is where the level headers end.
        const bool absolute = uint64_t{m_base} + at == header.legacyPosition2;
        header.gridKeyTableOffset = absolute ? header.legacyPosition1 - m_base : header.legacyPosition1;
        header.gridDataOffset = absolute ? header.legacyPosition2 - m_base : header.legacyPosition2;
    }
    // Grid entries need a part to read them, 16 bytes each, and the grids
    // and entries must lie inside the image.
    if (header.gridEntryCount != 0 &&
        (!m_gridPart || header.gridRecordSize != DSSpilledGridPart::EntrySize ||
            !fits(header.gridDataOffset, header.gridDataLength, 1, m_length) ||
            !fits(header.gridKeyTableOffset, header.gridEntryCount, DSSpilledGridPart::EntrySize, m_length)))
        return damaged();
    // The header is taken over only when it passed in full; readGridPart and later calls work from
    // this copy.
    m_header = header;
    return Status::Ok;
}

// Reads the level header at offset `at`, checks what it names against the image's length, then
// sizes the level's collections and moves `at` past it. The order matters: the counts come from
// the stream, and an unchecked one could ask for any amount of memory.
uint32_t DSSpilledImage::readLevelHeader(CSFileBase& stream, DSSpilledImageLevel& level, uint16_t index,
                                         uint32_t& at)
{
    const auto damaged = [](uint32_t cause = 0) { return ReportError(DSTotallerStatus::LevelHeaderDamaged, cause); };
    // `at` doesn't exceed the length, since each header was checked to end inside the image, so
    // the unsigned difference holds.
    if (m_length - at < 4)
        return damaged();
    if (const uint32_t status = seekTo(stream, m_base + at); status != Status::Ok)
        return damaged(status);
    uint8_t bytes[SpillFormat::LevelHeaderLength] = {};
    bool complete = false;
    if (const uint32_t status = readExactly(stream, bytes, 4, complete); !complete)
        return damaged(status);
    DSSpilledLevelHeader header;
    header.headerLength = getU32(bytes);
    if (header.headerLength < SpillFormat::ShortestLevelHeaderLength || header.headerLength > m_length - at)
        return damaged();
    const uint32_t held = std::min(header.headerLength, SpillFormat::LevelHeaderLength);
    if (const uint32_t status = readExactly(stream, bytes + 4, held - 4, complete); !complete)
        return damaged(status);
    header.groupRecordSize = getU16(bytes + 4);
    header.rangeRecordSize = getU16(bytes + 6);
    header.groupCount = getU32(bytes + 8);
    header.groupsOffset = getU32(bytes + 12);
    header.rangeCount = getU32(bytes + 16);
    header.rangesOffset = getU32(bytes + 20);
    header.summaryBase = getU32(bytes + 24);
    header.summaryLength = getU32(bytes + 28);
    // The offset is taken up only for a level set up as hierarchical; for others it keeps its
    // default and no entries are read.
    if (header.headerLength >= 36 && level.hierarchical)
        header.hierarchyOffset = getU32(bytes + 32);
    // A header of 44 bytes or more has a reserved word at 36 and the names offset at 40. One of 40
    // to 43 bytes has no such word and keeps the names offset at 36.
    if (header.headerLength >= 44) {
        header.reserved = getU32(bytes + 36);
        header.namesOffset = getU32(bytes + 40);
    } else if (header.headerLength >= 40) {
        header.namesOffset = getU32(bytes + 36);
    }
    // Everything the level names must lie within the image before any of
    // it is allocated or sought.
    constexpr uint32_t GroupSize = DSSpilledSubtotallerCollection::RecordSize;
    // Records are addressed at fixed byte offsets from here on, so another record size can't be
    // read.
    if (header.groupRecordSize != GroupSize || header.rangeRecordSize != GroupSize)
        return damaged();
    // The top level is a single group spanning the whole report; checkGroupTree takes the number
    // of records from it.
    if ((index == 0 && header.groupCount != 1) || !fits(header.groupsOffset, header.groupCount, GroupSize, m_length))
        return damaged();
    // An absent offset is accepted only with no ranges, since merged groups look their ranges up
    // by index.
    if (header.rangesOffset == SpillFormat::None ? header.rangeCount != 0
                                    : !fits(header.rangesOffset, header.rangeCount, GroupSize, m_length))
        return damaged();
    if (uint64_t{header.summaryBase} + header.summaryLength > m_length)
        return damaged();
    // Hierarchy entries have no count of their own: there is one per group, in group order.
    if (header.hierarchyOffset != SpillFormat::None &&
        !fits(header.hierarchyOffset, header.groupCount, DSSpilledHierarchyEntry::Size, m_length))
        return damaged();
    if (header.namesOffset != SpillFormat::None && (index != 1 || !fits(header.namesOffset, header.groupCount, 8, m_length)))
        return damaged();
    if (const uint32_t status = level.groups.setCapacity(header.groupCount); status != Status::Ok)
        return damaged(status);
    if (const uint32_t status = level.ranges.setCapacity(header.rangeCount); status != Status::Ok)
        return damaged(status);
    // Capacity 0 makes readCollections leave the hierarchy unread.
    const uint32_t entries = header.hierarchyOffset == SpillFormat::None ? 0 : header.groupCount;
    if (const uint32_t status = level.hierarchy.setCapacity(entries); status != Status::Ok)
        return damaged(status);
    level.header = header;
    // Moves by the stored length, so a level header longer than the known fields still leads to
    // the right start of the next.
    at += header.headerLength;
    return Status::Ok;
}

// Fills the collections that readLevelHeader sized, seeking before each one, so their order in the
// image doesn't matter here. The names' table of offsets and lengths is read now, the names
// themselves not until readName asks for one.
uint32_t DSSpilledImage::readCollections(CSFileBase& stream, DSSpilledImageLevel& level)
{
    const auto failed = [](uint32_t cause) { return ReportError(DSTotallerStatus::LevelCollectionsReadFailed, cause); };
    const DSSpilledLevelHeader& header = level.header;
    const auto readOne = [&](DSSpilledStructCollection& collection, uint32_t offset) -> uint32_t {
        if (offset == SpillFormat::None || collection.getCapacity() == 0)
            return Status::Ok;
        if (const uint32_t status = seekTo(stream, m_base + offset); status != Status::Ok)
            return status;
        return collection.readFromStream(stream);
    };
    if (const uint32_t status = readOne(level.groups, header.groupsOffset); status != Status::Ok)
        return failed(status);
    if (const uint32_t status = readOne(level.ranges, header.rangesOffset); status != Status::Ok)
        return failed(status);
    if (const uint32_t status = readOne(level.hierarchy, header.hierarchyOffset); status != Status::Ok)
        return failed(status);
    level.nameTable.clear();
    if (header.namesOffset != SpillFormat::None && header.groupCount != 0) {
        std::vector<uint8_t> table;
        try {
            // 8 bytes a group, already checked to lie inside the image.
            table.resize(size_t{header.groupCount} * 8);
            level.nameTable.resize(header.groupCount);
        } catch (const std::bad_alloc&) {
            return failed(ReportError(Status::MemoryFull));
        }
        if (const uint32_t status = seekTo(stream, m_base + header.namesOffset); status != Status::Ok)
            return failed(status);
        bool complete = false;
        if (const uint32_t status = readExactly(stream, table.data(), static_cast<uint32_t>(table.size()), complete);
            !complete)
            return failed(status);
        for (uint32_t g = 0; g < header.groupCount; ++g)
            level.nameTable[g] = {getU32(table.data() + 8 * g), getU32(table.data() + 8 * g + 4)};
    }
    return checkGroupRecords(level);
}

// Checks each record by itself; how they fit together is left to checkGroupTree. A record has four
// words: record number with flag bits, first position, record count, and summary offset. In a
// merged group the number is instead its first range and the last word its last range.
uint32_t DSSpilledImage::checkGroupRecords(const DSSpilledImageLevel& level) const
{
    const DSSpilledLevelHeader& header = level.header;
    const auto damaged = [] { return ReportError(DSTotallerStatus::LevelHeaderDamaged); };
    const auto summaryOffsetFits = [&](uint32_t offset) { return offset == SpillFormat::None || offset < header.summaryLength; };
    for (uint32_t g = 0; g < level.groups.getCount(); ++g) {
        const uint8_t* record = level.groups.getAt(g);
        const uint32_t word0 = getU32(record);
        const uint32_t word3 = getU32(record + 12);
        if ((word0 & SpillFormat::MergedBit) != 0) {
            const uint32_t first = word0 & SpillFormat::RecordNumberMask;
            // A first range of 5 and a last of 7 need a range count of at least 8. Later code
            // fetches these ranges without testing for null, so it relies on this.
            if (first > word3 || word3 >= header.rangeCount)
                return damaged();
        } else if (!summaryOffsetFits(word3)) {
            return damaged();
        }
    }
    for (uint32_t r = 0; r < level.ranges.getCount(); ++r) {
        const uint8_t* record = level.ranges.getAt(r);
        // A range is a plain run of records; it can't refer to further ranges.
        if ((getU32(record) & (SpillFormat::MergedBit | SpillFormat::MergeFlagBit)) != 0 || !summaryOffsetFits(getU32(record + 12)))
            return damaged();
    }
    for (const auto& [offset, length] : level.nameTable) {
        // The pair write() leaves for a name it didn't store has length 0.
        if (offset == SpillFormat::None) {
            if (length != 0)
                return damaged();
            continue;
        }
        // A name lies after the table of offsets and lengths.
        if (length < 2 || length % 2 != 0 || length >= SpillFormat::StoredNameLimit ||
            offset < uint64_t{header.groupCount} * 8 || uint64_t{header.namesOffset} + offset + length > m_length)
            return damaged();
    }
    return Status::Ok;
}

// Checks the groups from the top down. The single group of level 0 must start at position 0 and
// not be merged, and its count is the number of records the levels below have to cover.
uint32_t DSSpilledImage::checkGroupTree() const
{
    const auto damaged = [] { return ReportError(DSTotallerStatus::LevelHeaderDamaged); };
    const uint8_t* report = m_levels[0]->groups.getAt(0);
    if (!report || (getU32(report) & (SpillFormat::MergedBit | SpillFormat::MergeFlagBit)) != 0 ||
        getU32(report + 4) != 0)
        return damaged();
    const uint64_t records = getU32(report + 8);
    if (records > m_recordLimit)
        return damaged();
    // Starts at 1 because a level is checked against the one above it, which by then has been
    // checked itself.
    for (uint16_t l = 1; l < m_levels.size(); ++l)
        if (const uint32_t status = checkLevelGroups(l, records); status != Status::Ok)
            return status;
    return checkSummaryPlaces();
}

// One walk over the level's groups in order of position, keeping the current parent, the next
// unused range and the last summary offset. The groups must follow one another without gaps, stay
// inside one parent each, use up the ranges in order and end exactly at the last record. The
// record numbers they cover are collected and tested for overlap at the end.
uint32_t DSSpilledImage::checkLevelGroups(uint16_t index, uint64_t records) const
{
    const auto damaged = [] { return ReportError(DSTotallerStatus::LevelHeaderDamaged); };
    const DSSpilledImageLevel& level = *m_levels[index];
    const DSSpilledStructCollection& parents = m_levels[index - 1u]->groups;
    const auto endOf = [](const uint8_t* record) { return uint64_t{getU32(record + 4)} + getU32(record + 8); };
    // Every group holds a record: no level has more groups than records.
    if (level.groups.getCount() > records)
        return damaged();
    uint64_t position = 0;
    uint32_t parent = 0;
    const uint8_t* firstParent = parents.getAt(0);
    uint64_t parentEnd = firstParent ? endOf(firstParent) : 0;
    uint32_t nextRange = 0;
    // Below any offset, so that a first summary at offset 0 passes the test for rising offsets.
    int64_t lastSummary = -1;
    // Every record lies in one group of the level: the record number runs
    // of its groups and ranges may not overlap.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    try {
        runs.reserve(size_t{level.groups.getCount()} + level.ranges.getCount());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (uint32_t g = 0; g < level.groups.getCount(); ++g) {
        const uint8_t* record = level.groups.getAt(g);
        const uint32_t word0 = getU32(record);
        const uint64_t count = getU32(record + 8);
        // Each group starts where the previous one ended: after a group at 0 with 4 records the
        // next must start at 4. An empty group is refused, which also keeps the walk moving
        // forward.
        if (getU32(record + 4) != position || count == 0 || position + count > records)
            return damaged();
        // The parents follow one another too: a group starting where its
        // parent ends starts the next parent.
        if (position == parentEnd) {
            // With parents covering 0 to 6 and 6 to 10, a group starting at 6 belongs to the
            // second, and the end to respect becomes 10.
            const uint8_t* next = parents.getAt(++parent);
            if (!next)
                return damaged();
            parentEnd = endOf(next);
        }
        // A group may not reach into the next parent; findGroupPath counts children from their
        // parent's start and depends on this.
        if (position + count > parentEnd)
            return damaged();
        uint32_t summary = getU32(record + 12);
        if ((word0 & SpillFormat::MergedBit) == 0) {
            // Positions number the records in group order, the record numbers name the records
            // themselves; both ends of the run must lie within the record limit.
            if (uint64_t{word0 & SpillFormat::RecordNumberMask} + count > m_recordLimit)
                return damaged();
            runs.emplace_back(word0 & SpillFormat::RecordNumberMask, static_cast<uint32_t>(count));
        } else {
            // A merged group's ranges are its own, in order, and hold its
            // positions; each keeps the group's summary offset.
            const uint32_t first = word0 & SpillFormat::RecordNumberMask;
            // Ranges are handed out in group order without gaps or sharing: if one group ends with
            // range 4, the next merged group has to begin with range 5.
            if (first != nextRange)
                return damaged();
            summary = getU32(level.ranges.getAt(first) + 12);
            uint64_t at = position;
            for (uint32_t r = first; r <= getU32(record + 12); ++r) {
                const uint8_t* range = level.ranges.getAt(r);
                const uint64_t held = getU32(range + 8);
                // The ranges must join up by position. For a group at position 10 with 8 records,
                // ranges at 10 with 3 and at 13 with 5 end at 18 and pass.
                if (getU32(range + 4) != at || held == 0 || getU32(range + 12) != summary ||
                    uint64_t{getU32(range) & SpillFormat::RecordNumberMask} + held > m_recordLimit)
                    return damaged();
                runs.emplace_back(getU32(range) & SpillFormat::RecordNumberMask, static_cast<uint32_t>(held));
                at += held;
            }
            if (at != position + count)
                return damaged();
            nextRange = getU32(record + 12) + 1;
        }
        // The values were appended group by group.
        if (summary != SpillFormat::None) {
            // Equal offsets are refused too, so two groups of a level can't share the same values.
            if (int64_t{summary} <= lastSummary)
                return damaged();
            lastSummary = summary;
        }
        // Levels without a hierarchy have no entry here and skip the test; otherwise the entry's
        // value has to be the index of a group of this level.
        if (const uint8_t* entry = level.hierarchy.getAt(g);
            entry && DSSpilledHierarchyEntry::get(entry).value >= level.groups.getCount())
            return damaged();
        position += count;
    }
    // All positions are covered and no range is left that belongs to no group.
    if (position != records || nextRange != level.ranges.getCount())
        return damaged();
    // Once sorted by first record number, comparing neighbours is enough. Runs of 5 from 0 and 2
    // from 5 pass, since 0 + 5 is not above 5; 2 from 3 in place of the latter would be refused.
    std::sort(runs.begin(), runs.end());
    for (size_t r = 1; r < runs.size(); ++r)
        if (uint64_t{runs[r - 1].first} + runs[r - 1].second > runs[r].first)
            return damaged();
    return Status::Ok;
}

// Uses the smallest offset any collection or name table has as the upper bound for summary values,
// and the end of the level headers as the lower one.
uint32_t DSSpilledImage::checkSummaryPlaces() const
{
    // The summary values lie after the headers and before every level's
    // collections, the levels' values apart from one another.
    uint64_t collections = m_length;
    for (const auto& level : m_levels)
        for (const uint32_t offset : {level->header.groupsOffset, level->header.rangesOffset,
                 level->header.hierarchyOffset, level->header.namesOffset})
            if (offset != SpillFormat::None)
                collections = std::min<uint64_t>(collections, offset);
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const DSSpilledLevelHeader& header = m_levels[i]->header;
        // An empty level's base places nothing.
        if (header.summaryLength == 0)
            continue;
        const uint64_t end = uint64_t{header.summaryBase} + header.summaryLength;
        if (header.summaryBase < m_headersLength || end > collections)
            return ReportError(DSTotallerStatus::LevelHeaderDamaged);
        for (size_t j = 0; j < i; ++j) {
            const DSSpilledLevelHeader& other = m_levels[j]->header;
            // Two stretches overlap if each starts before the other ends. Values from 126 to 226
            // and from 226 to 300 only touch, so they pass.
            if (other.summaryLength != 0 && header.summaryBase < uint64_t{other.summaryBase} + other.summaryLength &&
                other.summaryBase < end)
                return ReportError(DSTotallerStatus::LevelHeaderDamaged);
        }
    }
    return Status::Ok;
}

// Gives up to `limit` bytes from where the group's values start. Nothing stored says where they
// end, so the result may run on into the next group's values, or be shorter than `limit` near the
// end of the level's. A group without values gives status 0 and no bytes.
uint32_t DSSpilledImage::readSummaryBytes(CSFileBase& stream, uint16_t levelIndex, uint32_t group,
                                          std::vector<uint8_t>& bytes, uint32_t limit) const
{
    bytes.clear();
    const auto failed = [](uint32_t cause = 0) { return ReportError(DSTotallerStatus::SummaryValuesReadFailed, cause); };
    if (levelIndex >= m_levels.size())
        return failed(ReportError(DSTotallerStatus::PathOutOfRange));
    const DSSpilledImageLevel& level = *m_levels[levelIndex];
    const uint8_t* record = level.groups.getAt(group);
    if (!record)
        return failed(ReportError(DSTotallerStatus::PathOutOfRange));
    if ((getU32(record) & SpillFormat::MergedBit) != 0) {
        // A merged group keeps its offset in each of its range records.
        record = level.ranges.getAt(getU32(record) & SpillFormat::RecordNumberMask);
        if (!record)
            return failed();
    }
    const uint32_t offset = getU32(record + 12);
    if (offset == SpillFormat::None)
        return Status::Ok;
    // The level header is only filled in by write() or load(), so before that the values must be
    // found another way.
    if (isBeingFilled())
        return readPendingSummaryBytes(level, offset, bytes, limit);
    if (offset >= level.header.summaryLength)
        return failed();
    // With 500 bytes of values, offset 480 and a limit of 64, 20 bytes are read.
    const uint32_t count = std::min(limit, level.header.summaryLength - offset);
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        return failed(ReportError(Status::MemoryFull));
    }
    if (const uint32_t status = seekTo(stream, m_base + level.header.summaryBase + offset); status != Status::Ok)
        return failed(status);
    bool complete = false;
    if (const uint32_t status = readExactly(stream, bytes.data(), count, complete); !complete) {
        // A partly filled buffer must not pass for values.
        bytes.clear();
        return failed(status);
    }
    return Status::Ok;
}

// The counterpart of readSummaryBytes for an image still being filled. The offset runs over the
// level's own stream and then its memory as if they were one block, the same order write() copies
// them in.
uint32_t DSSpilledImage::readPendingSummaryBytes(const DSSpilledImageLevel& level, uint32_t offset,
                                                 std::vector<uint8_t>& bytes, uint32_t limit) const
{
    const auto failed = [](uint32_t cause = 0) { return ReportError(DSTotallerStatus::SummaryValuesReadFailed, cause); };
    // The level's earlier values are in its own stream, the later ones
    // still in memory.
    const uint64_t total = uint64_t{level.spilledSummaryLength} + level.summaryValues.size();
    if (offset >= total)
        return failed();
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(limit, total - offset));
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        return failed(ReportError(Status::MemoryFull));
    }
    uint32_t done = 0;
    if (offset < level.spilledSummaryLength) {
        // The comma first empties the buffer, then returns the error, so a failure leaves no
        // half-read bytes with the caller.
        if (!level.summarySpill)
            return bytes.clear(), failed();
        // With 100 bytes in the stream and 50 in memory, 20 bytes from offset 90 are 10 from the
        // stream and the first 10 from memory.
        done = std::min(count, level.spilledSummaryLength - offset);
        bool complete = false;
        // This moves the stream's position; copySpilledSummaries rewinds before it reads and so
        // isn't affected.
        if (const uint32_t status = seekTo(*level.summarySpill, offset); status != Status::Ok)
            return bytes.clear(), failed(status);
        if (const uint32_t status = readExactly(*level.summarySpill, bytes.data(), done, complete); !complete)
            return bytes.clear(), failed(status);
    }
    const size_t from = offset + done - level.spilledSummaryLength;
    std::copy(level.summaryValues.begin() + static_cast<std::ptrdiff_t>(from),
              level.summaryValues.begin() + static_cast<std::ptrdiff_t>(from + (count - done)), bytes.begin() + done);
    return Status::Ok;
}

// Gives the stored name of a level 1 group. A name that was not kept is no error: the status is 0
// and `stored` is false, which tells it apart from a name that is empty.
uint32_t DSSpilledImage::readName(CSFileBase& stream, uint32_t group, std::u16string& name, bool& stored) const
{
    name.clear();
    stored = false;
    const auto failed = [](uint32_t cause = 0) { return ReportError(DSTotallerStatus::SummaryValuesReadFailed, cause); };
    if (m_levels.size() < 2)
        return Status::Ok;
    const DSSpilledImageLevel& level = *m_levels[1];
    if (isBeingFilled()) {
        // The names made as the groups were appended, none once one could
        // not be made.
        if (group >= level.names.size())
            return Status::Ok;
        try {
            name = level.names[group];
        } catch (const std::bad_alloc&) {
            return failed(ReportError(Status::MemoryFull));
        }
        stored = true;
        return Status::Ok;
    }
    if (group >= level.nameTable.size() || level.nameTable[group].first == SpillFormat::None)
        return Status::Ok;
    const auto [offset, length] = level.nameTable[group];
    // Large enough for any accepted length, as lengths at the limit or above are refused before
    // the read.
    uint8_t bytes[SpillFormat::StoredNameLimit] = {};
    if (length >= SpillFormat::StoredNameLimit || uint64_t{level.header.namesOffset} + offset + length > m_length)
        return failed();
    if (const uint32_t status = seekTo(stream, m_base + level.header.namesOffset + offset); status != Status::Ok)
        return failed(status);
    bool complete = false;
    if (const uint32_t status = readExactly(stream, bytes, length, complete); !complete)
        return failed(status);
    // The last unit must be the closing zero. checkGroupRecords allows no length below 2, so the
    // index doesn't go below the buffer.
    if (getU16(bytes + length - 2) != 0)
        return failed();
    // Stops before the closing zero: a length of 10 gives the units at 0, 2, 4 and 6.
    for (uint32_t at = 0; at + 2 < length; at += 2)
        name.push_back(static_cast<char16_t>(getU16(bytes + at)));
    stored = true;
    return Status::Ok;
}

// Turns a position in group order into the number of the record there, using the deepest level,
// whose groups are the finest. `number` is 0 when nothing holds the position.
uint32_t DSSpilledImage::locateRecord(uint32_t position, uint32_t& number)
{
    number = 0;
    DSSpilledImageLevel& deepest = *m_levels.back();
    uint32_t index = 0;
    const uint8_t* record = deepest.groups.findByPosition(position, index);
    if (!record)
        return ReportError(DSTotallerStatus::SpilledLocateFailed);
    // A merged group's first word names a range, not a record, so the range holding the position
    // is looked up and takes the group's place.
    if ((getU32(record) & SpillFormat::MergedBit) != 0) {
        record = deepest.ranges.findByPosition(position, index);
        if (!record)
            return ReportError(DSTotallerStatus::SpilledLocateFailed);
    }
    // Within a run, numbers rise with positions: a run from record 500 at position 20 has record
    // 503 at position 23.
    number = (getU32(record) & SpillFormat::RecordNumberMask) + (position - getU32(record + 4));
    return Status::Ok;
}

// Walks down from the top to the group of `levelIndex` holding `position`. The path gets its index
// among its parent's children at each level below the top, while `groupIndex` is its index in the
// whole level. For level 0 the path stays empty.
uint32_t DSSpilledImage::findGroupPath(uint16_t levelIndex, uint32_t position, DSGroupPath& path,
                                       uint32_t& groupIndex)
{
    path = DSGroupPath{};
    groupIndex = 0;
    if (levelIndex >= m_levels.size())
        return ReportError(DSTotallerStatus::NodeNavigationFailed, ReportError(DSTotallerStatus::PathOutOfRange));
    const auto notFound = [] {
        return ReportError(DSTotallerStatus::NodeNavigationFailed, ReportError(DSTotallerStatus::PositionPastRecords));
    };
    uint32_t index = 0;
    const uint8_t* parent = m_levels[0]->groups.findByPosition(position, index);
    // While the image is being filled the report is still in memory; it
    // starts at position 0.
    if (!parent && !(isBeingFilled() && m_levels[0]->groups.getCount() == 0))
        return notFound();
    uint32_t parentStart = parent ? getU32(parent + 4) : 0;
    for (uint16_t l = 1; l <= levelIndex; ++l) {
        DSSpilledStructCollection& groups = m_levels[l]->groups;
        // A parent's children are consecutive and the first starts where
        // the parent starts.
        uint32_t firstChild = 0;
        // With level 2 groups starting at 0, 4, 10, 15 and 25 under a parent starting at 10, the
        // first child has index 2. Position 17 lies in group 3, so the path gets 1 and
        // `groupIndex` ends up as 3.
        if (!groups.findByPosition(parentStart, firstChild))
            return notFound();
        const uint8_t* group = groups.findByPosition(position, index);
        // The group must not come before its parent's first child, or the unsigned difference
        // would wrap; a path that takes no further step also ends the search.
        if (!group || index < firstChild || !path.push(index - firstChild))
            return notFound();
        // The group just found is the parent for the next level down.
        parentStart = getU32(group + 4);
    }
    groupIndex = index;
    return Status::Ok;
}
