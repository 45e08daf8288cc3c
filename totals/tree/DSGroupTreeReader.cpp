/*
 * Rebuilds a group tree from an archive's records and refuses a sequence that breaks the tree's
 * rules. readGroupTree empties the contents and runs one reader over them: tree header, levels
 * with their groups, then records of other kinds, which are skipped, up to the end record. What
 * has been read checks what follows, so the header's level count and root child count bound the
 * levels, and one level's groups bound those of the level directly below. Groups are appended as
 * they are read, and a failure at any point empties the contents again.
 */
#include "totals/tree/DSGroupTreeReader.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "totals/tree/DSGroupTree.h"

#include <algorithm>
#include <new>

namespace {

// A level header with a bit outside these flags is refused, so a new flag has to be added here
// before it can be read.
constexpr uint8_t kKnownLevelFlags = DSGroupTreeRecord::LastLevelOfManySources | DSGroupTreeRecord::MarkedLevel;

// For faults in the structure of the records; failures of the archive itself are returned as they
// came.
uint32_t damaged() { return ReportError(Status::InvalidTlvRecord); }

// Three-way order of the first `depth` indices of two paths.
int comparePaths(const DSGroupPath& a, const DSGroupPath& b, uint16_t depth)
{
    // The first differing index decides: at depth 2, path 1,4 comes before 2,0, while at depth 1
    // paths 2,0 and 2,7 are equal, which is how a group is matched to its parent. Both paths must
    // hold at least `depth` indices.
    for (uint16_t i = 0; i < depth; ++i)
        if (a.indices[i] != b.indices[i])
            return a.indices[i] < b.indices[i] ? -1 : 1;
    return 0;
}

// Counts and path indices are stored as signed packed longs, so a negative one is refused before
// the cast could turn it into a huge unsigned value. `value` is left alone on failure.
uint32_t readCount(CSRecordArchive& archive, uint32_t& value)
{
    int32_t read = 0;
    if (const uint32_t status = archive.readPackedLong(read))
        return status;
    if (read < 0)
        return damaged();
    value = static_cast<uint32_t>(read);
    return Status::Ok;
}

class GroupTreeReader {
public:
    GroupTreeReader(CSRecordArchive& archive, DSGroupTreeContents& contents, const DSGroupTreeReadLimits& limits)
        : m_archive(archive), m_contents(contents), m_limits(limits)
    {
    }

    // The tree header has to come first because readLevel checks against its counts. readLevel
    // consumes everything up to and including the level end, so a group or level end seen in this
    // loop stands outside a level and is refused. The first foreign record closes the levels for
    // good.
    uint32_t read()
    {
        uint16_t tag = 0;
        if (const uint32_t status = next(tag))
            return status;
        if (tag != DSGroupTreeRecord::TreeHeader)
            return damaged();
        if (const uint32_t status = readHeader())
            return status;
        bool levelsOver = false;
        for (;;) {
            if (const uint32_t status = next(tag))
                return status;
            if (tag == DSGroupTreeRecord::End)
                return endOfRecord();
            if (tag == DSGroupTreeRecord::LevelHeader) {
                if (levelsOver)
                    return damaged();
                if (const uint32_t status = readLevel())
                    return status;
                continue;
            }
            if (tag == DSGroupTreeRecord::TreeHeader || tag == DSGroupTreeRecord::Group ||
                tag == DSGroupTreeRecord::LevelEnd)
                return damaged();
            // The identification and whatever else follows the levels is
            // not the tree's.
            levelsOver = true;
            if (const uint32_t status = m_archive.skipRestOfRecord())
                return status;
        }
    }

private:
    // A record of the tree holds exactly its fields.
    uint32_t endOfRecord()
    {
        // The check comes before the skip, which would otherwise hide surplus bytes. The level end
        // and end records are passed here straight after their header, so they must be empty.
        if (m_archive.bytesLeftInRecord() != 0)
            return damaged();
        return m_archive.skipRestOfRecord();
    }

    uint32_t next(uint16_t& tag)
    {
        uint16_t version = 0;
        uint32_t length = 0;
        if (const uint32_t status = m_archive.readRecordHeader(tag, version, length))
            return status;
        // Only the tree's own records are held to its version; a foreign record may carry another
        // one, since its body is skipped unread.
        const bool ours = tag == DSGroupTreeRecord::End || (tag >= DSGroupTreeRecord::TreeHeader &&
                                                               tag <= DSGroupTreeRecord::LevelEnd);
        if (ours && version != DSGroupTreeRecord::Version)
            return damaged();
        return Status::Ok;
    }

    uint32_t readHeader()
    {
        uint16_t levels = 0;
        if (const uint32_t status = m_archive.readPackedWord(levels))
            return status;
        uint32_t mask = 0;
        if (const uint32_t status = m_archive.readDword(mask))
            return status;
        uint32_t children = 0;
        if (const uint32_t status = readCount(m_archive, children))
            return status;
        // Bit 0 stands for the report and is always set; no bit lies past
        // the levels.
        const uint32_t allowed = levels >= 31 ? 0xFFFFFFFFu : (2u << levels) - 1;
        if (levels > DSGroupPath::MaxDepth || (mask & 1u) == 0 || (mask & ~allowed) != 0)
            return damaged();
        if (const uint32_t status = endOfRecord())
            return status;
        // Stored only once the whole record has passed.
        m_contents.levelCount = levels;
        m_contents.levelMask = mask;
        m_contents.rootChildCount = children;
        return Status::Ok;
    }

    uint32_t readLevel()
    {
        uint16_t level = 0;
        if (const uint32_t status = m_archive.readPackedWord(level))
            return status;
        uint8_t flags = 0;
        if (const uint32_t status = m_archive.readByte(flags))
            return status;
        // Levels come once each, outermost first, and only below a root
        // that has children.
        const uint16_t previous = m_contents.levels.empty() ? 0 : m_contents.levels.back().level;
        if (level == 0 || level > m_contents.levelCount || level <= previous || (flags & ~kKnownLevelFlags) != 0 ||
            m_contents.rootChildCount == 0)
            return damaged();
        if (const uint32_t status = endOfRecord())
            return status;
        try {
            m_contents.levels.push_back({level, flags, {}});
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        // The groups of the level above, walked beside this level's to
        // check each index against its parent's child count.
        const DSGroupTreeLevel* above =
            m_contents.levels.size() >= 2 && m_contents.levels[m_contents.levels.size() - 2].level + 1 == level
            ? &m_contents.levels[m_contents.levels.size() - 2]
            : nullptr;
        // Both levels are in ascending path order, so this position only moves forward and the
        // walk over the parents happens once per level, not once per group.
        size_t parentAt = 0;
        for (;;) {
            uint16_t tag = 0;
            if (const uint32_t status = next(tag))
                return status;
            if (tag == DSGroupTreeRecord::LevelEnd)
                return endOfRecord();
            if (tag != DSGroupTreeRecord::Group)
                return damaged();
            DSGroupTreeGroup group;
            if (const uint32_t status = readGroup(level, group))
                return status;
            DSGroupTreeLevel& current = m_contents.levels.back();
            // An equal path is refused as well, so paths are unique within a level.
            if (!current.groups.empty() && comparePaths(current.groups.back().path, group.path, level) >= 0)
                return damaged();
            const uint32_t index = group.path.indices[level - 1];
            if (level == 1 && index >= m_contents.rootChildCount)
                return damaged();
            if (above) {
                const uint16_t parentDepth = static_cast<uint16_t>(level - 1);
                while (parentAt < above->groups.size() &&
                    comparePaths(above->groups[parentAt].path, group.path, parentDepth) < 0)
                    ++parentAt;
                // With a parent at path 2 that has 3 children, group 2,2 passes and 2,3 is
                // refused.
                if (parentAt < above->groups.size() &&
                    comparePaths(above->groups[parentAt].path, group.path, parentDepth) == 0 &&
                    index >= above->groups[parentAt].childCount)
                    return damaged();
            }
            // The count runs on across levels, so the limit holds for the whole tree; with a limit
            // of 2 the third group fails, whatever its level.
            if (++m_groupCount > m_limits.maxGroups)
                return damaged();
            try {
                current.groups.push_back(std::move(group));
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
    }

    uint32_t readGroup(uint16_t level, DSGroupTreeGroup& group)
    {
        uint16_t depth = 0;
        if (const uint32_t status = m_archive.readPackedWord(depth))
            return status;
        // A level's records are the groups of that level.
        if (depth != level || depth > DSGroupPath::MaxDepth)
            return damaged();
        CString name;
        if (const uint32_t status = m_archive.readString(name))
            return status;
        // A name of exactly the maximum length passes. The sign is tested first because the cast
        // would hide it.
        if (name.GetLength() < 0 || static_cast<uint32_t>(name.GetLength()) > m_limits.maxNameLength)
            return damaged();
        try {
            // The explicit length keeps null characters inside the name.
            group.name.assign(name.GetString(), static_cast<size_t>(name.GetLength()));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        for (uint16_t i = 0; i < depth; ++i) {
            uint32_t index = 0;
            if (const uint32_t status = readCount(m_archive, index))
                return status;
            group.path.push(index);
        }
        if (const uint32_t status = readCount(m_archive, group.childCount))
            return status;
        if (const uint32_t status = m_archive.readPackedWord(group.hierarchyLevel))
            return status;
        if (const uint32_t status = readCount(m_archive, group.hierarchyChildCount))
            return status;
        return endOfRecord();
    }

    // All three are references, the limits possibly to the caller's default temporary, so the
    // reader must not outlive the call to readGroupTree.
    CSRecordArchive& m_archive;
    DSGroupTreeContents& m_contents;
    const DSGroupTreeReadLimits& m_limits;
    uint32_t m_groupCount = 0;
};

} // namespace

uint32_t readGroupTree(CSRecordArchive& archive, DSGroupTreeContents& contents, const DSGroupTreeReadLimits& limits)
{
    // The reader appends to the levels and compares with the last one, so leftovers from an
    // earlier read would upset its order check.
    contents = DSGroupTreeContents{};
    GroupTreeReader reader(archive, contents, limits);
    const uint32_t status = reader.read();
    if (status != Status::Ok)
        contents = DSGroupTreeContents{};
    return status;
}
