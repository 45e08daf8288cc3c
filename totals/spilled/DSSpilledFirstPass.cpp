/*
 * Builds a totals image while records stream in, and answers queries over the part taken so far.
 * Each record goes through accumulateRecord into the partner tree, whose close handler calls
 * groupClosed from inside that call; groupClosed appends finished first-level groups to m_image
 * and moves full summary buffers to temporary files. Only after the partner returns does m_taken
 * advance and afterRecord prune the tree, so both rely on that order. Queries start at the
 * partner's root or split at getSpilledExtent, taking lower positions from the image. finishPass
 * closes what is still open, deletes the partner and turns the image into the finished totaller.
 */
#include "totals/spilled/DSSpilledFirstPass.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/FileHelpers.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/spilled/DSSpilledTreeCopy.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"

#include <cstring>
#include <new>

namespace {

// Read-write, created new.
constexpr UINT LevelStreamFlags = 0x12;
// A level's summary values move out once they fill this much.
constexpr size_t SummaryBufferBytes = 16384;

// Counts the group itself plus everything below it by recursion. A report group with two children
// that have three children each gives 1 + 2 + 6 = 9.
uint32_t countHeld(const DSSubtotaller& group)
{
    uint32_t count = 1;
    if (const DSSubgroupNode* node = group.getSubgroupNode())
        for (uint32_t i = 0; i < node->getChildCount(); ++i)
            count += countHeld(*node->getChild(i));
    return count;
}

} // namespace

uint32_t DSSpilledFirstPass::create(DSTotallerInfo* info, std::unique_ptr<DSSpilledFirstPass>& made)
{
    made.reset();
    // The report's own total takes a level besides the groups, so a report with three groups needs
    // four levels, and that sum must fit the image's limit.
    if (!info || !info->canSpill() || info->getGroupCount() + 1u > DSSpilledImageFormat::MaxLevels)
        return ReportError(Status::NotSupported);
    const auto levels = static_cast<uint16_t>(info->getGroupCount() + 1u);
    std::unique_ptr<DSSpilledFirstPass> pass(new (std::nothrow) DSSpilledFirstPass(levels));
    if (!pass)
        return ReportError(Status::MemoryFull);
    try {
        pass->m_streams.resize(levels);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = DSSpilledTreeCopy::prepareImage(*info, pass->m_image); status != Status::Ok)
        return status;
    if (const uint32_t status = MakeSpilledGridPart(*info, pass->m_gridPart); status != Status::Ok)
        return status;
    pass->m_image.setGridPart(pass->m_gridPart.get());
    if (const uint32_t status = DSTotaller::create(info, true, pass->m_partner); status != Status::Ok)
        return status;
    // Spilling hangs entirely on the close handler being called as the records arrive, so a
    // partner that does not close groups early cannot be used here.
    if (!pass->m_partner->closesGroupsEarly())
        return ReportError(Status::NotSupported);
    const std::vector<uint16_t>& completion = info->getPercentageCompletionTable();
    // Entry 0 stands for the report's own level. When it is set, groupClosed appends nothing until
    // the root closes, and afterRecord drops no groups.
    pass->m_holdAll = !completion.empty() && completion[0] != 0;
    DSSpilledFirstPass* self = pass.get();
    // The handler keeps a raw pointer to the pass. It stays valid when ownership moves to `made`,
    // because only the unique_ptr moves and the object keeps its address.
    pass->m_partner->setGroupClosedHandler([self](DSSubtotaller& group) { return self->groupClosed(group); });
    pass->m_partner->setSpilledPartner(self);
    made = std::move(pass);
    return Status::Ok;
}

DSSpilledFirstPass::~DSSpilledFirstPass()
{
    // The partner goes first because its close handler and its spilled partner both point back at
    // this object, whose other members are still alive here.
    m_partner.reset();
    for (auto& stream : m_streams) {
        if (!stream)
            continue;
        // The path is copied before the CSFile is destroyed, since the file can be removed only
        // after it has been closed and its object is gone by then.
        const CString path = stream->getPath();
        (void)stream->close();
        stream.reset();
        (void)removeFile(path);
    }
}

void DSSpilledFirstPass::setRecordReader(DSTotallerRecordReader reader)
{
    // Copied here before the partner's copy is moved from the argument. Spilled nodes and the
    // finished totaller use m_reader, so it must stay filled after the partner is deleted.
    m_reader = reader;
    if (m_partner)
        m_partner->setRecordReader(std::move(reader));
}

uint32_t DSSpilledFirstPass::accumulateRecord(DSRecord& record)
{
    if (m_finished || !m_partner)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = m_partner->accumulateRecord(record); status != Status::Ok)
        return status;
    // Counted only after the partner has routed the record: groupClosed runs during that call and
    // needs the number of records before the current one.
    ++m_taken;
    afterRecord();
    return Status::Ok;
}

void DSSpilledFirstPass::afterRecord()
{
    DSSubtotaller* group = m_partner->getRoot();
    // The first-level groups before the last are spilled and emptied: only
    // the last one is matched against.
    if (DSSubgroupNode* groups = group->getSubgroupNode(); groups && !m_holdAll && groups->getChildCount() > 1) {
        // A closed first-level group is removed here and not in groupClosed, which runs while the
        // partner is still routing a record through the tree. With children A, B and C only C
        // stays, and the remembered last match is forgotten because it may refer to an erased
        // child.
        auto& children = groups->children();
        children.erase(children.begin(), children.end() - 1);
        groups->forgetLastFound();
    }
    // Records come in group order: each open group holds the last records
    // taken.
    while (group) {
        // After 10 records, an open group holding 3 of them starts at 10 - 3 = 7. The walk follows
        // the last child at each level, since in group order only the last one can be open.
        group->startAt(m_taken - group->getRecordCount());
        const DSSubgroupNode* children = group->getSubgroupNode();
        group = children && children->getChildCount() != 0 ? children->getChild(children->getChildCount() - 1)
                                                           : nullptr;
    }
}

// Called by the partner for a group of any level as it closes. Grids are stored for each closing
// group, while the group's totals are appended only with its first-level ancestor, or with the
// root when the whole tree is held.
uint32_t DSSpilledFirstPass::groupClosed(DSSubtotaller& group)
{
    // Records come in group order: a group that closes ends just before
    // the record being routed, and numbers and positions are the same.
    const uint32_t count = group.getRecordCount();
    // With 10 records taken before the current one, a closing group of 4 starts at 6. The
    // comparison keeps the unsigned subtraction from wrapping.
    group.startAt(count <= m_taken ? m_taken - count : 0);
    const uint16_t level = group.getLevel();
    // A group's cross-tab grids leave memory with the group.
    if (m_gridPart && !group.getCrossTabTotallers().empty())
        if (const uint32_t status = m_gridPart->storeGroupGrids(group); status != Status::Ok)
            return status;
    // Deeper groups need no append of their own, as appendSubtree takes them along with the group
    // above them.
    if (level > 1 || (level == 1 && m_holdAll))
        return Status::Ok;
    uint32_t status = Status::Ok;
    // The root closes last. Normally its first-level groups are in the image already, so only the
    // root itself is appended; when the whole tree was held, nothing has been appended yet and the
    // full subtree goes in now.
    if (level == 0)
        status = m_holdAll ? DSSpilledTreeCopy::appendSubtree(group, m_image, m_namesLost)
                           : DSSpilledTreeCopy::appendGroup(group, m_image, m_namesLost);
    else
        status = DSSpilledTreeCopy::appendSubtree(group, m_image, m_namesLost);
    if (status != Status::Ok)
        return status;
    if (level == 1) {
        // Everything below the group is in the spilled levels now.
        if (DSSubgroupNode* node = group.getSubgroupNode()) {
            // Only the children are freed. The group itself stays in the partner's tree until
            // afterRecord drops it or the pass ends.
            node->children().clear();
            node->forgetLastFound();
        }
        // Starts at level 1 because the report's own level gets its single group only at the end
        // of the pass.
        for (uint16_t l = 1; l < m_image.getLevelCount(); ++l)
            if (const uint32_t moved = moveSummariesOut(l, false); moved != Status::Ok)
                return moved;
    }
    return Status::Ok;
}

// Appends a level's buffered summary values to its temporary file and empties the buffer. On
// failure the buffer and the spilled length stay as they were, because both change only after a
// successful write.
uint32_t DSSpilledFirstPass::moveSummariesOut(uint16_t level, bool always)
{
    DSSpilledImageLevel& spilled = m_image.level(level);
    std::vector<uint8_t>& values = spilled.summaryValues;
    if (values.empty() || (!always && values.size() < SummaryBufferBytes))
        return Status::Ok;
    std::unique_ptr<CSFile>& stream = m_streams[level];
    if (!stream) {
        stream.reset(new (std::nothrow) CSFile);
        if (!stream)
            return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::MemoryFull));
        if (const uint32_t status = CSFile::createTempFile(*stream, nullptr, LevelStreamFlags, nullptr);
            status != Status::Ok) {
            stream.reset();
            return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status);
        }
        // The image only borrows the file; m_streams owns it and the destructor deletes it.
        spilled.summarySpill = stream.get();
    }
    // Added in 64 bits so that the sum cannot wrap before it is compared. The spilled length must
    // stay below None, the format's reserved value.
    if (uint64_t{spilled.spilledSummaryLength} + values.size() >= DSSpilledImageFormat::None)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
    uint32_t end = 0;
    // The image holds the same file object, so the write does not rely on where the file position
    // was left.
    if (const uint32_t status = stream->seekToEnd(end); status != Status::Ok)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status);
    if (const uint32_t status = stream->write(values.data(), static_cast<uint32_t>(values.size()));
        status != Status::Ok)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status);
    spilled.spilledSummaryLength += static_cast<uint32_t>(values.size());
    values.clear();
    return Status::Ok;
}

uint32_t DSSpilledFirstPass::finishPass(std::unique_ptr<DSSpilledTotaller>& made)
{
    made.reset();
    if (m_finished || !m_partner)
        return ReportError(Status::NotSupported);
    // Set before anything can fail, so a finish that failed cannot be repeated and no further
    // record is accepted.
    m_finished = true;
    // This runs groupClosed for the groups still open, the root included. m_taken now counts all
    // records, so the root starts at 0.
    if (const uint32_t status = m_partner->getRoot()->closeOpenGroups(); status != Status::Ok)
        return status;
    DSSpilledTreeCopy::finishNames(m_image, m_namesLost);
    DSTotallerInfo* info = m_partner->getTotallerInfo();
    // The extra use keeps the info alive between the partner's deletion, which may give up the
    // last use, and the making of the new totaller.
    info->addRef();
    m_partner.reset();
    const uint32_t status = DSSpilledTotaller::fromImage(info, m_image, m_reader, made);
    info->release();
    return status;
}

uint32_t DSSpilledFirstPass::getHeldGroupCount() const
{
    return m_partner ? countHeld(*m_partner->getRoot()) : 0;
}

uint64_t DSSpilledFirstPass::getHeldSummaryBytes() const
{
    uint64_t bytes = 0;
    for (uint16_t l = 0; l < m_image.getLevelCount(); ++l)
        bytes += m_image.level(l).summaryValues.size();
    return bytes;
}

// Measured on the deepest level, whose last group ends where the spilled records end. With
// words[1] = 40 and words[2] = 5 the extent is 45: position 44 is spilled and 45 is in memory.
// Nothing spilled gives 0, which sends every position to the partner.
uint32_t DSSpilledFirstPass::getSpilledExtent() const
{
    const DSSpilledStructCollection& deepest = m_image.level(static_cast<uint16_t>(m_image.getLevelCount() - 1)).groups;
    const uint8_t* last = deepest.getCount() == 0 ? nullptr : deepest.getAt(deepest.getCount() - 1);
    if (!last)
        return 0;
    uint32_t words[3] = {};
    std::memcpy(words, last, sizeof words);
    return words[1] + words[2];
}

uint32_t DSSpilledFirstPass::getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* object,
                                                  DSCrossTabGrid*& grid)
{
    grid = nullptr;
    if (!m_partner)
        return ReportError(Status::NotSupported);
    if (position >= getSpilledExtent())
        return m_partner->getGroupCrossTabGrid(level, position, object, grid);
    return m_gridPart ? m_gridPart->findGroupGrid(level, position, object, grid) : Status::Ok;
}

// Turns the half-open range of positions from `start` to `end` into a run of group indices, so the
// last position looked up is end - 1. If the two ends fall in groups 3 and 5, `first` is 3 and
// `count` is 3. An empty range, or an end that no spilled group holds, leaves both at 0.
void DSSpilledFirstPass::countSpilledGroups(uint16_t level, uint32_t start, uint32_t end, uint32_t& first,
                                            uint32_t& count)
{
    first = 0;
    count = 0;
    if (level >= m_image.getLevelCount() || end <= start)
        return;
    DSSpilledStructCollection& groups = m_image.level(level).groups;
    uint32_t from = 0;
    uint32_t to = 0;
    if (!groups.findByPosition(start, from) || !groups.findByPosition(end - 1, to) || to < from)
        return;
    first = from;
    count = to - from + 1;
}

bool DSSpilledFirstPass::findSpilledGroup(uint16_t level, uint32_t position, uint32_t& index)
{
    return level < m_image.getLevelCount() && m_image.level(level).groups.findByPosition(position, index);
}

uint32_t DSSpilledFirstPass::makeSpilledNode(uint16_t level, uint32_t index, const DSGroupPath& path,
                                             std::unique_ptr<DSTotallerNodeBase>& node)
{
    node.reset();
    auto* made = new (std::nothrow)
        DSSpilledTotallerNode(m_image, m_noStream, m_partner ? m_partner->getTotallerInfo() : nullptr, level, index, path);
    if (!made)
        return ReportError(DSTotallerStatus::NodeNavigationFailed, ReportError(Status::MemoryFull));
    made->setRecordReader(&m_reader);
    made->setLivePartner(this);
    node.reset(made);
    return Status::Ok;
}

uint32_t DSSpilledFirstPass::makeRootNode(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    node.reset();
    if (!m_partner)
        return ReportError(Status::NotSupported);
    // The root is always a partner node, even when most groups are spilled; the way down from it
    // decides which kind of node each child is.
    node.reset(new (std::nothrow) DSTotallerNode(*m_partner, *m_partner->getRoot(), DSGroupPath{}));
    return node ? Status::Ok : ReportError(DSTotallerStatus::ChildNodeFailed, Status::MemoryFull);
}

uint32_t DSSpilledFirstPass::getNodeForPath(const DSGroupPath& path, std::unique_ptr<DSTotallerNodeBase>& node)
{
    node.reset();
    if (!m_partner)
        return ReportError(Status::NotSupported);
    // With three levels, the report and two groups, the deepest valid path has depth 2.
    if (path.depth >= m_image.getLevelCount())
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
    if (const uint32_t status = makeRootNode(node); status != Status::Ok)
        return status;
    // Each index is checked against the current node's children before going down, and a node is
    // replaced only once its child exists. An index past the children ends with no node and status
    // 0, not an error.
    for (uint16_t d = 0; d < path.depth; ++d) {
        if (path.indices[d] >= node->getChildCount())
            return node.reset(), Status::Ok;
        std::unique_ptr<DSTotallerNodeBase> child;
        if (const uint32_t status = node->getChildNode(path.indices[d], child); status != Status::Ok)
            return node.reset(), status;
        node = std::move(child);
    }
    return Status::Ok;
}

uint32_t DSSpilledFirstPass::getNodeForRecord(uint16_t level, uint32_t position,
                                              std::unique_ptr<DSTotallerNodeBase>& node)
{
    node.reset();
    if (!m_partner)
        return ReportError(Status::NotSupported);
    if (level >= m_image.getLevelCount())
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
    if (getRecordCount() == 0)
        return Status::Ok;
    if (position >= getRecordCount())
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PositionPastRecords);
    if (const uint32_t status = makeRootNode(node); status != Status::Ok)
        return status;
    // Goes down one level per step, and level 0 returns the root at once. As the position was
    // checked against the record count, a missing child is an error here, unlike in
    // getNodeForPath.
    while (node->getLevel() < level) {
        std::unique_ptr<DSTotallerNodeBase> child;
        if (const uint32_t status = node->getChildNodeForPosition(position, child); status != Status::Ok || !child)
            return node.reset(), status != Status::Ok ? status : ReportError(DSTotallerStatus::ChildNodeFailed);
        node = std::move(child);
    }
    return Status::Ok;
}

uint32_t DSSpilledFirstPass::locateRecord(uint32_t position, uint32_t& number)
{
    number = 0;
    if (!m_partner || position >= getRecordCount())
        return ReportError(DSTotallerStatus::SpilledLocateFailed);
    if (position < getSpilledExtent())
        return m_image.locateRecord(position, number);
    std::unique_ptr<DSTotallerNodeBase> group;
    if (const uint32_t status = getNodeForRecord(static_cast<uint16_t>(m_image.getLevelCount() - 1), position, group);
        status != Status::Ok || !group)
        return ReportError(DSTotallerStatus::SpilledLocateFailed, status);
    // Records in a group are numbered consecutively, so the offset carries over: a group with
    // first number and first position 40 gives 43 for position 43.
    number = group->getFirstRecordNumber() + (position - group->getFirstPosition());
    return Status::Ok;
}

bool DSSpilledFirstPass::isPositionInGroup(uint16_t level, uint32_t position, DSGroupPath* path, std::u16string* name)
{
    if (!m_partner || position >= getRecordCount() || level >= m_image.getLevelCount())
        return false;
    if (level == 0) {
        if (path)
            *path = DSGroupPath{};
        if (name)
            name->clear();
        return true;
    }
    std::unique_ptr<DSTotallerNodeBase> node;
    // A failed lookup has already recorded an error; it is cleared because the caller gets only a
    // plain false. The same holds for the name below, where `path` may already be filled when
    // false is returned.
    if (getNodeForRecord(level, position, node) != Status::Ok || !node) {
        (void)ClearCurrentError();
        return false;
    }
    if (path)
        *path = node->getPath();
    if (name && node->getGroupName(*name) != Status::Ok) {
        (void)ClearCurrentError();
        return false;
    }
    return true;
}

bool DSSpilledFirstPass::hasFollowingGroup(uint32_t position, uint16_t level)
{
    // The report level has a single group, so nothing can follow it.
    if (level == 0)
        return false;
    std::unique_ptr<DSTotallerNodeBase> node;
    if (getNodeForRecord(level, position, node) != Status::Ok || !node) {
        (void)ClearCurrentError();
        return false;
    }
    std::unique_ptr<DSTotallerNodeBase> next;
    if (node->getNextSibling(next) != Status::Ok) {
        (void)ClearCurrentError();
        return false;
    }
    return next != nullptr;
}
