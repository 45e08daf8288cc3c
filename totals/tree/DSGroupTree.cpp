/*
 * Writes the group tree one level at a time: a header, then for each group level a fresh walk from
 * the root that writes just the groups of that level, and an end record. writeGroupTree frames the
 * levels and GroupTreeWriter does the walking; they share the writer's counters, which are
 * refilled before each walk and used up by it. The requested path narrows the upper part of a walk
 * to one branch. The first failing status ends the work and is returned.
 */
#include "totals/tree/DSGroupTree.h"

#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Marks a level without a cap. It cannot be 0, because a counter at 0 means that the level's
// allowance is used up.
constexpr uint32_t kTreeUnlimited = 0xFFFFFFFF;

using TreeLevelCounters = std::array<uint32_t, DSGroupPath::MaxDepth>;

void resetTreeCounters(TreeLevelCounters& counters, const DSGroupTreeRequest& request)
{
    for (size_t i = 0; i < counters.size(); ++i) {
        const uint32_t limit = i < request.levelLimits.size() ? request.levelLimits[i] : 0;
        counters[i] = limit == 0 ? kTreeUnlimited : limit;
    }
}

class GroupTreeWriter {
public:
    GroupTreeWriter(const DSTotaller& totaller, CSRecordArchive& archive, const DSGroupTreeRequest& request,
        const DSGroupTreeSource& source)
        : m_totaller(totaller), m_archive(archive), m_request(request), m_source(source)
    {
    }

    // Recurses from `node` down to the groups of `level` and writes them. A counter belongs to a
    // depth, not to a parent, and passing through a group uses it up just as writing one does:
    // with limits 2 and 5, the walk for level 2 enters at most two groups of level 1 and writes at
    // most five of level 2 in total.
    [[nodiscard]] uint32_t writeLevel(const DSTotallerNode& node, uint16_t level)
    {
        const uint16_t depth = node.getLevel();
        const uint32_t count = node.getChildCount();
        if (count == 0 || depth >= DSGroupPath::MaxDepth || m_counters[depth] == 0)
            return Status::Ok;
        uint32_t start = 0;
        uint32_t end = count;
        const DSGroupPath& path = m_request.path;
        const uint32_t limit = depth < m_request.levelLimits.size() ? m_request.levelLimits[depth] : 0;
        const bool windowed = depth + 1 == level && limit != 0;
        if (path.depth > depth) {
            const uint32_t p = path.indices[depth];
            if (p >= count)
                return ReportError(DSTotallerStatus::PathOutOfRange);
            if (windowed) {
                // The window is centred on the path's child, but near the end
                // it only slides back once fewer than half a window of
                // children follow: one step short of the end the window is
                // one child short. Stored pages were laid out against these
                // windows, so they are kept as they are.
                const uint32_t half = limit / 2;
                // With 10 children and a limit of 4, child 5 gives a start of 3 and child 9 a
                // start of 6, while child 1 leaves the start at 0. The end stays at the last
                // child, because the counter stops the loop after 4.
                if (count - p < half)
                    start = count > limit ? count - limit : 0;
                else if (half < p)
                    start = p - half;
                end = count;
            } else {
                // On the way down the path, or at a level without a cap, only the path's own child
                // is followed, so its siblings are not written.
                start = p;
                end = p + 1;
            }
        } else if (windowed && path.depth == depth) {
            // A start past the last child becomes an empty range, not an error.
            start = std::min(m_request.windowStart, count);
        }
        for (uint32_t i = start; i < end && m_counters[depth] != 0; ++i) {
            std::unique_ptr<DSTotallerNode> child;
            if (const uint32_t status = node.getChildNode(i, child); status != Status::Ok)
                return status;
            const uint32_t status = depth + 1 == level ? writeGroup(*child) : writeLevel(*child, level);
            if (status != Status::Ok)
                return status;
            // An uncapped counter is left alone, since counting it down would turn it into a cap.
            if (m_counters[depth] != kTreeUnlimited)
                --m_counters[depth];
        }
        return Status::Ok;
    }

    TreeLevelCounters& counters() { return m_counters; }

private:
    [[nodiscard]] uint32_t writeGroup(const DSTotallerNode& node)
    {
        // The name and the group are fetched before the record is begun, so a failure in either
        // leaves no group record open in the archive.
        std::u16string name;
        if (m_source.groupName)
            if (const uint32_t status = m_source.groupName(node, name); status != Status::Ok)
                return status;
        int16_t hierarchyLevel = 0;
        uint32_t hierarchyChildren = 0;
        DSSubtotaller* group = nullptr;
        if (const uint32_t status = m_totaller.findGroup(node.getPath(), group); status != Status::Ok)
            return status;
        // The cast is made only for a group whose level is not 0. When no group comes back, both
        // hierarchy values are written as 0.
        if (group && group->getLevel() != 0) {
            const auto* held = static_cast<const DSGroupSubtotaller*>(group);
            hierarchyLevel = held->getHierarchyLevel();
            hierarchyChildren = held->getHierarchyChildCount();
        }
        const DSGroupPath& path = node.getPath();
        // The order of the writes is the layout of the record. The depth comes first and tells how
        // many indices follow the name: a path of depth 2 with indices 0 and 3 gives 2, the name,
        // 0, 3.
        uint32_t status = m_archive.beginRecord(DSGroupTreeRecord::Group, DSGroupTreeRecord::Version, 4);
        if (status == Status::Ok)
            status = m_archive.writePackedWord(static_cast<uint32_t>(path.depth));
        if (status == Status::Ok)
            status = m_archive.writeString(name.c_str());
        for (uint16_t i = 0; status == Status::Ok && i < path.depth; ++i)
            status = m_archive.writePackedLong(path.indices[i]);
        if (status == Status::Ok)
            status = m_archive.writePackedLong(node.getChildCount());
        // A level not yet placed in a hierarchy (-1) is written as 0.
        if (status == Status::Ok)
            status = m_archive.writePackedWord(static_cast<int32_t>(hierarchyLevel));
        if (status == Status::Ok)
            status = m_archive.writePackedLong(hierarchyChildren);
        if (status == Status::Ok)
            status = m_archive.endRecord();
        return status;
    }

    const DSTotaller& m_totaller;
    CSRecordArchive& m_archive;
    const DSGroupTreeRequest& m_request;
    const DSGroupTreeSource& m_source;
    TreeLevelCounters m_counters{};
};

[[nodiscard]] uint32_t writeEmptyTreeRecord(CSRecordArchive& archive, uint16_t tag)
{
    const uint32_t status = archive.beginRecord(tag, DSGroupTreeRecord::Version, 0);
    return status == Status::Ok ? archive.endRecord() : status;
}

} // namespace

uint32_t writeGroupTree(const DSTotaller& totaller, CSRecordArchive& archive, const DSGroupTreeRequest& request,
    const DSGroupTreeSource& source)
{
    if (!request.path.isValid())
        return ReportError(DSTotallerStatus::PathOutOfRange);
    const DSTotallerInfo* info = totaller.getTotallerInfo();
    const uint16_t groupLevels = std::min<uint16_t>(info ? info->getGroupCount() : 0, DSGroupPath::MaxDepth);
    // Bit 0 is always set, and bit L when level L has section option 0. Three levels of which only
    // the second has another option give 1 + 2 + 8 = 11.
    uint32_t mask = 1;
    for (uint16_t level = 1; level <= groupLevels; ++level) {
        const DSGroupSubtotalInfo* levelInfo = info->getGroupSubtotalInfo(level);
        if (levelInfo && levelInfo->getSectionOption() == 0)
            mask |= 1u << level;
    }
    std::unique_ptr<DSTotallerNode> root;
    if (const uint32_t status = totaller.getNodeForPath(DSGroupPath{}, root); status != Status::Ok)
        return status;
    const uint32_t rootChildren = source.keepsTree && root ? root->getChildCount() : 0;

    uint32_t status = archive.beginRecord(DSGroupTreeRecord::TreeHeader, DSGroupTreeRecord::Version, 1);
    if (status == Status::Ok)
        status = archive.writePackedWord(static_cast<uint32_t>(groupLevels));
    if (status == Status::Ok)
        status = archive.writeDword(mask);
    if (status == Status::Ok)
        status = archive.writePackedLong(rootChildren);
    if (status == Status::Ok)
        status = archive.endRecord();
    if (status != Status::Ok)
        return status;

    // When the tree is not kept or holds no records, the header and the end record are still
    // written, with no levels between them.
    if (source.keepsTree && root && root->getRecordCount() != 0) {
        uint16_t lastLevel = groupLevels;
        // A path of depth 1 with 2 extra levels stops at level 3 of 5. The loop still starts at
        // level 1, so the levels above the path are written too.
        if (request.extraLevels > 0 && request.path.depth + request.extraLevels < lastLevel)
            lastLevel = static_cast<uint16_t>(request.path.depth + request.extraLevels);
        GroupTreeWriter writer(totaller, archive, request, source);
        for (uint16_t level = 1; level <= lastLevel; ++level) {
            resetTreeCounters(writer.counters(), request);
            uint8_t flags = 0;
            if (source.manySources && level == groupLevels)
                flags |= DSGroupTreeRecord::LastLevelOfManySources;
            // The level is tested first because shifting a 32-bit value by 32 or more is
            // undefined.
            if (level < 32 && (source.markedLevels >> level & 1u) != 0)
                flags |= DSGroupTreeRecord::MarkedLevel;
            status = archive.beginRecord(DSGroupTreeRecord::LevelHeader, DSGroupTreeRecord::Version, 1);
            if (status == Status::Ok)
                status = archive.writePackedWord(static_cast<uint32_t>(level));
            if (status == Status::Ok)
                status = archive.writeByte(flags);
            if (status == Status::Ok)
                status = archive.endRecord();
            if (status == Status::Ok)
                status = writer.writeLevel(*root, level);
            if (status == Status::Ok)
                status = writeEmptyTreeRecord(archive, DSGroupTreeRecord::LevelEnd);
            if (status != Status::Ok)
                return status;
        }
    }
    if (source.writeIdentification)
        if (status = source.writeIdentification(archive); status != Status::Ok)
            return status;
    return writeEmptyTreeRecord(archive, DSGroupTreeRecord::End);
}
