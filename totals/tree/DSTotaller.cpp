/*
 * Feeds records into a tree of groups held by m_root, closes the pass by numbering, sorting,
 * cutting and positioning those groups, and then answers look-ups on the result. The create
 * functions build a totaller and startTree gives it its root; accumulateRecord passes records to
 * that root until finishPass succeeds, after which further records are refused. Whether groups get
 * sorted decides whether they may close early, so selections are settled before the first record.
 * Look-ups walk down from the root one level at a time, by path, record number or output position.
 * A change counter moves with the tree, so a caller holding earlier results can tell when they no
 * longer apply.
 */
#include "totals/tree/DSTotaller.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/CSStatusSink.h"
#include "foundation/logging/DiagnosticLog.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "platform/mfc/core/CString.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSLevelCrossTab.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/TotallerStatus.h"

#include <atomic>
#include <new>

namespace {

// Each totaller's changes count from a serial of its own, so that two
// totallers made one after the other at one address give different counts.
uint64_t nextTotallerSerial()
{
    static std::atomic<uint64_t> serial{0};
    // The first serial yields 1 << 32, the second 2 << 32, which leaves the low 32 bits free for
    // counting. Relaxed order is enough because the serial only has to be unique and orders no
    // other data.
    return (serial.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
}

} // namespace

// Reads `info` in the initialiser list, so it must not be null; the create functions check it
// first. m_groupsMade copies the serial out of m_groupsChanges, which works because
// m_groupsChanges is declared, and so initialised, before it.
DSTotaller::DSTotaller(DSTotallerInfo* info, bool sequential)
    : DSTotallerBase(info, sequential, sequential && !info->needsGroupSort()),
      m_groupsChanges(nextTotallerSerial()), m_groupsMade(m_groupsChanges.load(std::memory_order_relaxed))
{
    // The report counts as the one group of level 0. It is entered directly, not through
    // countGroup, so m_groupsMade does not move for it.
    m_groupCounts[0] = 1;
}

DSTotaller::~DSTotaller()
{
    // The sink goes before the groups, as the base would let it go after.
    setStatusSink(nullptr);
    // m_root is declared first and would otherwise be destroyed last, after the plans, the
    // handlers and the field reads. The root was built with a reference to this totaller, so it
    // goes while those members still exist.
    m_root.reset();
}

// `made` is emptied first and filled only after the tree has started, so a caller finds either a
// usable totaller or none. On failure the local pointer frees what was built.
uint32_t DSTotaller::create(DSTotallerInfo* info, bool sequential, std::unique_ptr<DSTotaller>& made,
    const DSDrillDownSummaries* drillDown)
{
    made.reset();
    if (!info)
        return Status::NotSupported;
    std::unique_ptr<DSTotaller> totaller(new (std::nothrow) DSTotaller(info, sequential));
    if (!totaller)
        return Status::MemoryFull;
    // Stored before startTree, so that it is in place while the root group is initialised.
    totaller->m_drillDown = drillDown;
    // Status::Ok is 0, so the condition holds for failures alone; the same form is used
    // throughout.
    if (const uint32_t status = totaller->startTree())
        return status;
    made = std::move(totaller);
    return Status::Ok;
}

// The order matters: the root exists first, takeSelections then settles m_sortsGroups and
// m_closesEarly, and the root is initialised last, with both flags known.
uint32_t DSTotaller::startTree()
{
    m_groupsChanges.fetch_add(1, std::memory_order_release);
    m_root.reset(new (std::nothrow) DSReportSubtotaller(*this));
    if (!m_root)
        return Status::MemoryFull;
    if (const uint32_t status = takeSelections())
        return status;
    return m_root->initialize();
}

// Passes false for `sequential`, so m_closesEarly stays false and the groups of detail data remain
// open until the pass is closed.
uint32_t DSDetailTotaller::create(DSTotallerInfo* info, std::unique_ptr<DSTotaller>& made)
{
    made.reset();
    if (!info || !info->isDetailTotallerInfo())
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSDetailTotaller> totaller(new (std::nothrow) DSDetailTotaller(info, false));
    if (!totaller)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = totaller->startTree())
        return status;
    made = std::move(totaller);
    return Status::Ok;
}

namespace {

std::atomic<DSDetailTotallerMaker> installedDetailMaker{nullptr};

} // namespace

DSDetailTotallerMaker SetDSDetailTotallerMaker(DSDetailTotallerMaker maker)
{
    // The exchange sets the new maker and returns the old one in a single step, so a caller can
    // put the old one back later.
    return installedDetailMaker.exchange(maker);
}

uint32_t MakeDetailTotaller(DSTotallerInfo* info, std::unique_ptr<DSTotaller>& made)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // the maker in between.
    const DSDetailTotallerMaker maker = installedDetailMaker.load();
    return maker ? maker(info, made) : DSDetailTotaller::create(info, made);
}

uint32_t DSTotaller::accumulateRecord(DSRecord& record)
{
    if (m_finished)
        return Status::NotSupported;
    m_fieldReads.start(record);
    const uint32_t status = m_root->accumulateRecord(record);
    // Runs before the status is looked at, so the reads do not stay tied to `record` after a
    // failure.
    m_fieldReads.stop();
    // Counted on failure too, because a record that failed part of the way down may already have
    // changed some groups.
    m_groupsChanges.fetch_add(1, std::memory_order_release);
    return status;
}

// Makes the plans of all levels on the first request and serves later ones from the vector. With 3
// group levels it makes 4 plans, entry 0 being the report's.
uint32_t DSTotaller::makeLevelPlans(uint16_t level, const LevelPlan*& plan)
{
    plan = nullptr;
    if (m_levelPlans.empty()) {
        const uint32_t levels = static_cast<uint32_t>(m_info->getGroupCount()) + 1;
        try {
            // Sized once, before any plan is handed out. Callers keep pointers into this vector,
            // so it must not grow or be rebuilt while records are accumulated.
            m_levelPlans.resize(levels);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        for (uint32_t at = 0; at < levels; ++at) {
            LevelPlan& made = m_levelPlans[at];
            const auto onLevel = static_cast<uint16_t>(at);
            made.info = m_info->getSubtotalInfo(onLevel);
            made.group = m_info->getGroupSubtotalInfo(onLevel);
            made.summarised = made.info && made.info->isSummarised();
            // Only a level kept in original order with a slot for it writes
            // its group index.
            made.writesGroupIndex = made.group && isMainTotaller() && made.group->hasRecordSlot() &&
                made.group->getSortDirection() == RDGroupOptions::OriginalOrder;
            uint32_t status = Status::Ok;
            if (made.info && made.info->getSummaryInfos())
                status = made.summaries.build(made.info->getSummaryInfos(), made.info->getAccumulatedIndices(),
                    m_fieldReads);
            if (status != Status::Ok) {
                // Drops the half-built set; otherwise the next call would find the vector filled
                // and take unbuilt plans for finished ones.
                m_levelPlans.clear();
                return status;
            }
        }
    }
    // A level without a subtotal info keeps its entry but gets no plan, so its caller receives the
    // error on each request.
    if (level >= m_levelPlans.size() || !m_levelPlans[level].info)
        return ReportError(Status::NotSupported);
    plan = &m_levelPlans[level];
    return Status::Ok;
}

// Once a pass has closed successfully, a further call returns Ok without touching the tree or
// attaching `sink`.
uint32_t DSTotaller::finishPass(CSStatusSink* sink)
{
    if (m_finished)
        return Status::Ok;
    setStatusSink(sink);
    const uint32_t status = closePass();
    // Closing renumbers, sorts and cuts the groups, even when it fails.
    m_groupsChanges.fetch_add(1, std::memory_order_release);
    if (status != Status::Ok)
        return status;
    setStatusSink(nullptr);
    return Status::Ok;
}

bool DSTotaller::getGroupsChangeCount(uint64_t& count) const
{
    // The acquire load pairs with the release increments. `count` is filled in even when the
    // result is false, but must not be relied on then.
    count = m_groupsChanges.load(std::memory_order_acquire);
    return !m_spilledPartner;
}

// Each step builds on the one before: record numbers need closed groups, sorting may cut records,
// the hierarchy rearranges what is left, and positions follow the final order. A failing step ends
// the run at once.
uint32_t DSTotaller::closePass()
{
    // Groups that closed as the next began leave only the last open
    // chain; the others close as they are numbered.
    if (m_closesEarly)
        if (const uint32_t status = m_root->closeOpenGroups())
            return status;
    uint32_t next = 0;
    if (const uint32_t status = m_root->assignRecordRanges(next))
        return status;
    // The total is not used here, as sortGroupsBelow has already taken the cut records off the
    // root itself.
    uint32_t dropped = 0;
    if (m_sortsGroups)
        if (const uint32_t status = sortGroupsBelow(*m_root, dropped))
            return status;
    if (DSSubgroupNode* groups = m_root->getSubgroupNode()) {
        bool brokeCycle = false;
        if (const uint32_t status = groups->buildHierarchy(brokeCycle))
            return status;
        // Said once for the pass, however many cycles there were.
        if (brokeCycle && !m_brokeCycle)
            WriteDiagnosticEvent(u"Group hierarchy cycle cut", {{u"Groups", CString(u"parents that form a cycle became roots")}});
        m_brokeCycle = m_brokeCycle || brokeCycle;
    }
    // Counting restarts at 0: record numbers were given in the order before sorting, output
    // positions are given in the order after it.
    next = 0;
    if (const uint32_t status = m_root->assignPositions(next))
        return status;
    // Every group is finished now: each percentage reads its base from the
    // ancestor at the base's level. Groups that closed as the next began
    // completed theirs then.
    std::array<DSSummaryUnion*, LevelCount + 1> ancestors{};
    if (!m_closesEarly)
        if (const uint32_t status = m_root->computePercentages(ancestors.data(), m_info->getGroupCount()))
            return status;
    // Set last, so that after a failed step locateRecord goes on refusing to answer.
    m_finished = true;
    return Status::Ok;
}

namespace {
// One setting for the process: a tool or a test forces spilling on or off.
std::atomic<DSTotaller::Spilling> g_spilling{DSTotaller::Spilling::whenAllowed};
} // namespace

void DSTotaller::setSpilling(Spilling spilling)
{
    g_spilling.store(spilling);
}

DSTotaller::Spilling DSTotaller::getSpilling()
{
    return g_spilling.load();
}

bool DSTotaller::mustSpillTotaller(bool viewAllows) const
{
    // Read once, so that both tests below see the same setting even if another thread changes it.
    // With `always`, a false `viewAllows` is overridden, but unsorted arrival or an info that
    // cannot spill still gives false.
    const Spilling spilling = getSpilling();
    if (spilling == Spilling::never || !m_sequential || !m_info->canSpill())
        return false;
    return spilling == Spilling::always || viewAllows;
}

// Steps down one child per path entry, starting at the root; a path of depth 0 names the report
// group. `group` stays null on failure.
uint32_t DSTotaller::findGroup(const DSGroupPath& path, DSSubtotaller*& group) const
{
    group = nullptr;
    if (!path.isValid())
        return Status::NotSupported;
    DSSubtotaller* at = m_root.get();
    for (uint16_t i = 0; i < path.depth; ++i) {
        DSSubgroupNode* node = at->getSubgroupNode();
        uint32_t index = path.indices[i];
        // With a spilled partner the path counts the spilled groups before
        // the in-memory ones.
        if (m_spilledPartner) {
            DSGroupPath above = path;
            above.depth = i;
            // `above` names the parent `at`, whose spilled children come first in the numbering.
            // With 5 spilled, index 7 becomes in-memory child 2, while index 3 is a spilled group
            // and is refused.
            const uint32_t spilled = DSTotallerNode(*this, *at, above).getSpilledChildCount();
            if (index < spilled)
                return Status::NotSupported;
            index -= spilled;
        }
        at = node ? node->getChild(index) : nullptr;
        if (!at)
            return Status::NotSupported;
    }
    group = at;
    return Status::Ok;
}

// Answers only after the pass is finished. A position at or past the record count is not an error:
// the status is Ok, `pastEnd` is set and `number` is left as it was. With no records, position 0
// is already past the end.
uint32_t DSTotaller::locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const
{
    state = DSRecordLocation{};
    if (!m_finished)
        return Status::NotSupported;
    if (position >= getRecordCount()) {
        state.pastEnd = true;
        return Status::Ok;
    }
    return m_root->locateRecord(position, number, state);
}

// Includes the report's own 1: level counts of 1, 3 and 7 give 11.
uint32_t DSTotaller::getTotalGroupCount() const
{
    uint32_t total = 0;
    for (uint32_t count : m_groupCounts)
        total += count;
    return total;
}

void DSTotaller::getGroupAndSummaryCounts(uint32_t& groups, uint32_t& summaryValues) const
{
    groups = getTotalGroupCount();
    summaryValues = 0;
    // Goes over all possible levels, and those without an info or a summary list add nothing. With
    // 1 report holding 2 summaries and 4 groups holding 3 each, the sum is 1 * 2 + 4 * 3 = 14.
    for (uint16_t level = 0; level < LevelCount; ++level) {
        const DSSubtotalInfo* info = m_info->getSubtotalInfo(level);
        const DSSummaryInfoList* summaries = info ? info->getSummaryInfos() : nullptr;
        if (summaries)
            summaryValues += m_groupCounts[level] * summaries->getSize();
    }
}

bool DSTotaller::hasFollowingGroup(uint32_t position, uint16_t level) const
{
    return level != 0 && m_root && m_root->hasFollowingGroup(position, level);
}

bool DSTotaller::isPositionInGroup(uint16_t level, uint32_t position, DSGroupPath* path, CString* name) const
{
    if (position >= getRecordCount())
        return false;
    // The report holds every existing position, so neither `path` nor `name` is written for level
    // 0.
    if (level == 0)
        return true;
    std::unique_ptr<DSTotallerNode> node;
    if (getNodeForRecord(level, position, node) != Status::Ok || !node)
        return false;
    // Written before the name is fetched, so `path` is filled in even when the name then fails and
    // the result is false.
    if (path)
        *path = node->getPath();
    return !name || node->getGroupName(*name) == Status::Ok;
}

// Turns the group options into one selection per sorted level, level 1 in entry 0. One such level
// is enough to set m_sortsGroups, even if the info itself asked for no sort.
uint32_t DSTotaller::takeSelections()
{
    m_sortsGroups = m_info->needsGroupSort();
    try {
        m_selections.resize(m_info->getGroupCount());
        for (uint16_t level = 1; level <= m_info->getGroupCount(); ++level) {
            const DSGroupSubtotalInfo* info = m_info->getGroupSubtotalInfo(level);
            if (!info || info->getGroupSortKind() == DSGroupSubtotalInfo::NoGroupSort)
                continue;
            auto selection = std::make_unique<DSGroupSelection>();
            // The cast gives a null field in the key when the sort field is not an
            // RDFieldDefinition.
            for (const RDSortField* field : info->getGroupSortFields())
                selection->keys.push_back({dynamic_cast<const RDFieldDefinition*>(field->getField()),
                    field->getDirection() == 1});
            selection->topN = info->getGroupSortN();
            selection->discardOthers = !info->includesOthers();
            selection->topPercentage = info->getGroupSortPercentage();
            m_selections[level - 1] = std::move(selection);
            m_sortsGroups = true;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Sorted groups stay open until their places are known.
    m_closesEarly = m_sequential && !m_sortsGroups;
    return Status::Ok;
}

bool DSTotaller::setGroupSelection(uint16_t level, const DSGroupSelection& selection)
{
    if (level == 0 || level > m_selections.size() || m_root->getRecordCount() != 0)
        return false;
    // The copy is made in a new object, so running out of memory leaves the level's earlier
    // selection in force. The caller sees false, as for a refused level.
    auto made = std::unique_ptr<DSGroupSelection>(new (std::nothrow) DSGroupSelection);
    if (!made)
        return false;
    try {
        *made = selection;
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_selections[level - 1] = std::move(made);
    m_sortsGroups = true;
    // Sorting needs all groups of a level together, so a sequential totaller must stop closing
    // them as the next begins. That is why this is refused once records have arrived.
    m_closesEarly = false;
    m_groupsChanges.fetch_add(1, std::memory_order_release);
    return true;
}

// Null has two meanings: the level is outside 1 to the group count, or it keeps its order.
const DSGroupSelection* DSTotaller::getGroupSelection(uint16_t level) const
{
    return level != 0 && level <= m_selections.size() ? m_selections[level - 1].get() : nullptr;
}

// Sorts and cuts one level, then recurses into its children. A level that has a selection but is
// not summarised keeps its order, yet its children are still visited.
uint32_t DSTotaller::sortGroupsBelow(DSSubtotaller& group, uint32_t& dropped)
{
    DSSubgroupNode* node = group.getSubgroupNode();
    if (!node)
        return Status::Ok;
    uint32_t below = 0;
    const DSGroupSelection* selection = getGroupSelection(node->getLevel());
    const DSSubtotalInfo* info = m_info->getSubtotalInfo(node->getLevel());
    if (selection && info && info->isSummarised())
        if (const uint32_t status = node->sortAndSelectGroups(*selection, below))
            return status;
    for (auto& child : node->children())
        if (const uint32_t status = sortGroupsBelow(*child, below))
            return status;
    // `below` holds the records cut at this level and at all deeper ones. If 4 go here and 3
    // inside a child, this group loses 7 and reports 7 to its parent, so each ancestor's count
    // stays in step.
    group.dropRecords(below);
    dropped += below;
    return Status::Ok;
}

uint32_t DSTotaller::getNodeForPath(const DSGroupPath& path, std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    DSSubtotaller* group = nullptr;
    // The cause from findGroup is replaced, so a path to a spilled group gives the same error as
    // one past the tree.
    if (path.depth > m_info->getGroupCount() || findGroup(path, group) != Status::Ok)
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
    node.reset(new (std::nothrow) DSTotallerNode(*this, *group, path));
    return node ? Status::Ok : ReportError(DSTotallerStatus::ChildNodeFailed, Status::MemoryFull);
}

// Walks from the root to `level`, choosing at each step the child that holds `position` and
// recording its index in `path`. Level 0 skips the loop and gives the report's node.
uint32_t DSTotaller::getNodeForRecord(uint16_t level, uint32_t position, std::unique_ptr<DSTotallerNode>& node,
    bool byPosition) const
{
    node.reset();
    DSGroupPath path;
    DSSubtotaller* group = m_root.get();
    if (level > m_info->getGroupCount())
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
    // Ok with no node: callers must test `node` as well as the status.
    if (group->getRecordCount() == 0)
        return Status::Ok;
    // The report's record numbers and positions both run from 0.
    if (!group->contains(position))
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PositionPastRecords);
    while (path.depth < level) {
        const DSSubgroupNode* children = group->getSubgroupNode();
        uint32_t index = 0;
        DSSubtotaller* child = nullptr;
        if (children)
            child = byPosition ? children->findChildByPosition(position, index)
                               : children->findChildByNumber(position, index);
        // The reverse of the step in findGroup: in-memory child 2 after 5 spilled groups gets path
        // index 7. It must run before the push, while `path` still names the parent.
        if (child && m_spilledPartner)
            index += DSTotallerNode(*this, *group, path).getSpilledChildCount();
        if (!child || !path.push(index))
            return ReportError(DSTotallerStatus::ChildNodeFailed);
        group = child;
    }
    node.reset(new (std::nothrow) DSTotallerNode(*this, *group, path));
    return node ? Status::Ok : ReportError(DSTotallerStatus::ChildNodeFailed, Status::MemoryFull);
}

uint32_t DSTotaller::findChildByName(const DSTotallerNode& node, const CString& name,
    std::unique_ptr<DSTotallerNode>& child, bool trim) const
{
    child.reset();
    const uint32_t count = node.getChildCount();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<DSTotallerNode> candidate;
        if (const uint32_t status = node.getChildNode(i, candidate))
            return status;
        CString text;
        if (const uint32_t status = candidate->getGroupName(text))
            return status;
        // Only the child's name is trimmed. `name` is compared as given, so with `trim` set it
        // matches only if it has no trailing white space itself.
        if (trim)
            text.TrimRight();
        if (text == name) {
            child = std::move(candidate);
            return Status::Ok;
        }
    }
    return Status::Ok;
}

uint32_t DSTotaller::copyDrillDownSummaries(const DSGroupPath& path,
    std::vector<std::unique_ptr<DSSummaryUnion>>& copies) const
{
    copies.clear();
    DSSubtotaller* group = nullptr;
    if (findGroup(path, group) != Status::Ok)
        return ReportError(DSTotallerStatus::PathOutOfRange);
    DSSubtotaller* at = m_root.get();
    try {
        // The test sits after the copy, so a path of depth 2 gives three copies: report, level 1
        // and level 2.
        for (uint16_t level = 0;; ++level) {
            copies.push_back(std::make_unique<DSSummaryUnion>(at->getSummaries()));
            if (level == path.depth)
                break;
            at = at->getSubgroupNode()->getChild(path.indices[level]);
        }
    } catch (const std::bad_alloc&) {
        // A partial set would miss the deepest levels, so none is returned.
        copies.clear();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSTotaller::getGroupPathSummaries(const DSGroupPath& path, DSDrillDownSummaries& out) const
{
    out.summaries.clear();
    out.mergeFlags.clear();
    // The report itself has no drilled group, so both lists stay empty and the status is Ok.
    if (path.depth == 0)
        return Status::Ok;
    if (const uint32_t status = copyDrillDownSummaries(path, out.summaries))
        return status;
    try {
        DSSubtotaller* at = m_root.get();
        for (uint16_t level = 0;; ++level) {
            // Entry L belongs to level L, in step with `out.summaries`; a shortage of memory
            // empties both lists so that their lengths cannot differ.
            out.mergeFlags.push_back(at->getMergeFlag());
            if (level == path.depth)
                break;
            at = at->getSubgroupNode()->getChild(path.indices[level]);
        }
    } catch (const std::bad_alloc&) {
        out.summaries.clear();
        out.mergeFlags.clear();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSTotaller::getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* object,
    DSCrossTabGrid*& grid) const
{
    const DSLevelCrossTab* crossTab = nullptr;
    const uint32_t status = getGroupCrossTab(level, position, object, crossTab);
    // getGroupCrossTab clears `crossTab` first, so `grid` becomes null on failure as well as when
    // the group has no such cross-tab.
    grid = crossTab ? crossTab->getFinishedGrid() : nullptr;
    return status;
}

uint32_t DSTotaller::getGroupCrossTab(uint16_t level, uint32_t position, const RDReportObject* object,
    const DSLevelCrossTab*& crossTab) const
{
    crossTab = nullptr;
    if (!m_root || position >= getRecordCount())
        return Status::Ok;
    const DSSubtotaller* group = m_root.get();
    // For level 0 the loop does not run and the report's own cross-tabs are searched.
    for (uint16_t at = 1; at <= level; ++at) {
        const DSSubgroupNode* node = group->getSubgroupNode();
        uint32_t index = 0;
        group = node ? node->findChildByPosition(position, index) : nullptr;
        if (!group)
            return ReportError(Status::NotSupported);
    }
    for (const auto& kept : group->getCrossTabTotallers()) {
        // Matches by the object's address, so an equal but separate report object finds nothing;
        // `crossTab` then stays null with status Ok.
        if (kept->getInfo().getCrossTabObject() == object) {
            crossTab = kept.get();
            break;
        }
    }
    return Status::Ok;
}
