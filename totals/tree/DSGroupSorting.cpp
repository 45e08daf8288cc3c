/*
 * Orders the groups of a node by their summaries, cuts them to a top number or percentage, and
 * arranges them as a hierarchy. Sorting inserts one child at a time into a position list; groups
 * that fall out are merged into a group of others or counted as dropped. Merging joins summaries,
 * record ranges and child nodes, and calls itself down the tree. Children are owned by their
 * node's list and are moved between lists, so a slot may be null while a method runs.
 */
#include "totals/tree/DSGroupSorting.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "data/values/CompareDataValues.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSGroupPositionList.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// Wraps the cause when joining summaries or nodes fails; mergeNodes tests for it so as not to wrap
// twice.
constexpr uint32_t MergeFailed = 30343;

double firstKeyNumber(const DSSubtotaller& group, const DSGroupSelection& selection)
{
    // A missing key, a failed read and a null all weigh 0 in the percentage selection.
    double number = 0.0;
    bool isNull = true;
    if (selection.keys.empty() ||
        group.getSummaries().getResultAsDouble(selection.keys.front().summary, number, isNull) != Status::Ok || isNull)
        return 0.0;
    return number;
}

// Merged into the group of others when there is one; else its records
// count as dropped.
uint32_t removeGroup(std::unique_ptr<DSSubtotaller> group, DSMergedGroupSubtotaller* others, uint32_t& dropped)
{
    // The group was passed by value and is freed on return, so the others must take all they need
    // from it now. Merged records are not counted as dropped.
    if (others)
        return others->mergeGroupInto(*group);
    dropped += group->getRecordCount();
    return Status::Ok;
}

uint32_t removeFrom(DSGroupPositionList& sorted, uint32_t kept, DSMergedGroupSubtotaller* others, uint32_t& dropped)
{
    // Groups leave from the end, the lowest ranked first, so the ones kept hold their places.
    while (sorted.getCount() > kept)
        if (const uint32_t status = removeGroup(sorted.takeLast(), others, dropped))
            return status;
    return Status::Ok;
}

} // namespace

uint32_t DSSubgroupNode::findSortedPosition(const DSGroupPositionList& sorted, const DSSubtotaller& group,
    const DSGroupSelection& selection)
{
    // Binary search for the first place whose group sorts after the new one. With 9, 7, 4
    // descending and a new 7 of a later first record, probe 1 finds the older 7 before it and
    // moves lower to 2, probe 2 finds 4 after it, and the result is 2.
    uint32_t lower = 0;
    uint32_t upper = sorted.getCount();
    while (lower < upper) {
        const uint32_t probe = (lower + upper) / 2;
        if (compareForSort(sorted.getGroup(probe), group, selection, false) <= 0)
            lower = probe + 1;
        else
            upper = probe;
    }
    return lower;
}

uint32_t DSSubgroupNode::trimGroupsAfterTopN(DSGroupPositionList& sorted, DSMergedGroupSubtotaller* others,
    const DSGroupSelection& selection, uint32_t& dropped)
{
    if (selection.topN <= 0 || static_cast<uint32_t>(selection.topN) >= sorted.getCount())
        return Status::Ok;
    // Extends the cut while the next group ties with the last one kept. For top 3 of 10, 8, 5, 5,
    // 2, kept goes from 3 to 4 and stops at the 2. Just the first key is compared, since the full
    // comparison goes on to first record numbers and would hardly ever tie.
    uint32_t kept = static_cast<uint32_t>(selection.topN);
    while (kept < sorted.getCount() &&
        compareForSort(sorted.getGroup(kept - 1), sorted.getGroup(kept), selection, true) == 0)
        ++kept;
    return removeFrom(sorted, kept, others, dropped);
}

// Values are raised by the minimum when some are negative, so that every
// group weighs zero or more.
uint32_t DSSubgroupNode::selectTopPercentage(DSGroupPositionList& sorted, DSMergedGroupSubtotaller* others,
    const DSGroupSelection& selection, uint32_t& dropped)
{
    double sum = 0.0;
    double minimum = 1e308;
    for (uint32_t i = 0; i < sorted.getCount(); ++i) {
        const double value = firstKeyNumber(sorted.getGroup(i), selection);
        sum += value;
        minimum = std::min(minimum, value);
    }
    // With 30, 10 and -10 the shift is -10 and the sum becomes 30 + 3 * 10 = 60, so the weights
    // are 40, 20 and 0.
    const double shift = minimum < 0.0 ? minimum : 0.0;
    sum -= static_cast<double>(sorted.getCount()) * shift;
    // There are no shares to form from such a sum, so all groups stay. An empty list ends here
    // too, which makes kept at least 1 below.
    if (sum == 0.0 || std::isnan(sum))
        return Status::Ok;
    double running = 0.0;
    // Stands when the running share never reaches the percentage.
    uint32_t kept = sorted.getCount();
    for (uint32_t i = 0; i < sorted.getCount(); ++i) {
        running += firstKeyNumber(sorted.getGroup(i), selection) - shift;
        // The group that reaches the percentage is itself kept: of 50, 30 and 20 at 60 percent,
        // the shares run 50 then 80, so two groups stay.
        if (running / sum * 100.0 >= selection.topPercentage) {
            kept = i + 1;
            break;
        }
    }
    if (selection.keepTies)
        while (kept < sorted.getCount() &&
            firstKeyNumber(sorted.getGroup(kept), selection) == firstKeyNumber(sorted.getGroup(kept - 1), selection))
            ++kept;
    return removeFrom(sorted, kept, others, dropped);
}

int16_t DSSubgroupNode::compareForSort(const DSSubtotaller& a, const DSSubtotaller& b,
    const DSGroupSelection& selection, bool firstOnly)
{
    for (const DSGroupSelection::Key& key : selection.keys) {
        int32_t result = 0;
        // Values that cannot be compared count as equal, and the next key decides.
        if (a.getSummaries().compare(b.getSummaries(), key.summary, result) != Status::Ok)
            result = 0;
        if (key.descending)
            result = -result;
        // The result is reduced to -1, 0 or 1 before narrowing, so a large value cannot change its
        // sign in 16 bits.
        if (firstOnly)
            return static_cast<int16_t>(result < 0 ? -1 : (result > 0 ? 1 : 0));
        if (result != 0)
            return static_cast<int16_t>(result < 0 ? -1 : 1);
    }
    // The order of the records settles full ties, which keeps the sort repeatable. Without any
    // keys this is the whole order, even for firstOnly.
    if (a.getFirstRecordNumber() != b.getFirstRecordNumber())
        return a.getFirstRecordNumber() < b.getFirstRecordNumber() ? -1 : 1;
    return 0;
}

uint32_t DSMergedGroupSubtotaller::mergeGroupInto(DSSubtotaller& source)
{
    if (const uint32_t status = getSummaries().mergeUnion(source.getSummaries()))
        return ReportError(MergeFailed, status);
    // A merged group may hold several separate stretches of records, so each range is carried
    // over. A plain group is one stretch: first record 40 with 5 records adds the range (40, 5).
    if (source.isMerged()) {
        for (const auto& [first, count] : static_cast<DSMergedGroupSubtotaller&>(source).getRanges())
            if (const uint32_t status = addRange(first, count))
                return status;
    } else if (source.getRecordCount() != 0) {
        if (const uint32_t status = addRange(source.getFirstRecordNumber(), source.getRecordCount()))
            return status;
    }
    // The count is added once for the whole source, apart from the ranges.
    addRecords(source.getRecordCount());
    DSSubgroupNode* into = getSubgroupNode();
    DSSubgroupNode* from = source.getSubgroupNode();
    // Child groups are moved or merged out of the source, which is left without them; the callers
    // free it afterwards.
    if (into && from)
        return into->mergeNodes(*from);
    return Status::Ok;
}

namespace {

// A merged group of `group`'s values in its place, holding what it held.
uint32_t replaceByMergedGroup(DSSubgroupNode& node, uint32_t index, DSMergedGroupSubtotaller*& merged)
{
    // A plain group describes one run of records, while a merged one can list several, so a group
    // has to be replaced before a second one can join it.
    auto& children = node.children();
    auto& group = static_cast<DSGroupSubtotaller&>(*children[index]);
    const DSGroupSubtotalInfo* info =
        node.getOwner().getTotaller().getTotallerInfo()->getGroupSubtotalInfo(node.getLevel());
    std::unique_ptr<DSMergedGroupSubtotaller> made(
        new (std::nothrow) DSMergedGroupSubtotaller(node.getOwner().getTotaller(), node.getLevel(), &node, 0));
    if (!made || !info)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->initialize())
        return status;
    // The group's values are taken over so that the replacement is still found by them in
    // findChildByValues.
    if (const uint32_t status =
            made->holdValue(dynamic_cast<RDFieldDefinition*>(info->getFirstGroupValueField()), group.getFirstValue()))
        return status;
    if (const uint32_t status = made->holdSecondValue(
            dynamic_cast<RDFieldDefinition*>(info->getSecondGroupValueField()), group.getSecondValue()))
        return status;
    if (const uint32_t status = made->mergeGroupInto(group))
        return status;
    merged = made.get();
    // This frees the old group, so `group` must not be used from here on.
    children[index] = std::move(made);
    return Status::Ok;
}

} // namespace

uint32_t DSSubgroupNode::mergeNodes(DSSubgroupNode& source)
{
    DSSubgroupNode& target = *this;
    DSGroupSubtotallerList& from = source.children();
    uint32_t status = Status::Ok;
    // Each source child either moves over whole or is merged into the target's group of the same
    // values. If the target has A and C and the source B and C, B is inserted as it is, and C's
    // records join the target's C.
    for (auto& child : from) {
        auto& group = static_cast<DSGroupSubtotaller&>(*child);
        uint32_t index = 0;
        if (!target.findChildByValues(group.getFirstValue(), index, group.getSecondValue())) {
            // The slot is made before the child is moved, so a failed insertion does not lose the
            // child.
            try {
                target.children().insert(target.children().begin() + index, nullptr);
            } catch (const std::bad_alloc&) {
                status = ReportError(Status::MemoryFull);
                break;
            }
            // A child that moves over must point to its new node.
            child->setParentNode(&target);
            target.children()[index] = std::move(child);
            continue;
        }
        DSSubtotaller* found = target.getChild(index);
        DSMergedGroupSubtotaller* merged = found->isMerged() ? static_cast<DSMergedGroupSubtotaller*>(found) : nullptr;
        // The replacement happens at most once per place; later merges find a merged group there.
        if (!merged)
            if ((status = replaceByMergedGroup(target, index, merged)) != Status::Ok)
                break;
        if ((status = merged->mergeGroupInto(*child)) != Status::Ok)
            break;
        child.reset();
    }
    // What was not taken goes with the source's list.
    from.clear();
    target.forgetLastFound();
    // A status already wrapped further down passes unchanged, so deep trees do not pile up
    // wrappers.
    return status == Status::Ok || status == MergeFailed ? status : ReportError(MergeFailed, status);
}

uint32_t DSSubgroupNode::sortAndSelectGroups(const DSGroupSelection& selection, uint32_t& dropped)
{
    DSGroupSubtotallerList& children = m_children;
    const size_t count = children.size();
    const bool byPercentage = selection.topPercentage != 0.0;
    std::unique_ptr<DSMergedGroupSubtotaller> others;
    // The group of others must exist before the sort because groups are removed while it runs. It
    // is not made when no cut can happen, such as a top 5 of 4 groups.
    if (!selection.discardOthers &&
        ((selection.topN > 0 && static_cast<size_t>(selection.topN) < count) ||
            (byPercentage && selection.topPercentage > 0.0))) {
        others.reset(new (std::nothrow) DSMergedGroupSubtotaller(m_owner.getTotaller(), m_level, this));
        if (!others)
            return ReportError(Status::MemoryFull);
        others->markAsOthers();
        if (const uint32_t status = others->initialize())
            return status;
    }
    size_t limit = static_cast<size_t>(std::max(selection.topN, 0));
    // A plain top 3 of 10 never needs more than 3 sorted groups. Ties and percentages can be
    // judged only on the full order, so they sort all 10 and cut afterwards.
    if (selection.topN <= 0 || count <= limit || selection.keepTies || byPercentage)
        limit = count;

    uint32_t nodeDropped = 0;
    DSGroupPositionList sorted;
    uint32_t status = Status::Ok;
    size_t taken = 0;
    // `taken` is declared outside the loop because the failure path needs to know which children
    // were not reached.
    for (; taken < children.size() && status == Status::Ok; ++taken) {
        auto& child = children[taken];
        const uint32_t at = findSortedPosition(sorted, *child, selection);
        // A group that ranks behind a full list goes out without being inserted.
        if (at >= limit) {
            status = removeGroup(std::move(child), others.get(), nodeDropped);
            continue;
        }
        if ((status = sorted.insert(at, child, static_cast<uint32_t>(taken))) != Status::Ok)
            break;
        // An insertion can push one group over the limit: with limit 3 and 9, 7, 4, a new 8 gives
        // 9, 8, 7, 4 and the 4 leaves.
        if (sorted.getCount() > limit)
            status = removeFrom(sorted, static_cast<uint32_t>(limit), others.get(), nodeDropped);
    }
    if (status == Status::Ok) {
        if (byPercentage && selection.topPercentage > 0.0)
            status = selectTopPercentage(sorted, others.get(), selection, nodeDropped);
        else if (selection.keepTies)
            status = trimGroupsAfterTopN(sorted, others.get(), selection, nodeDropped);
    }
    // Counted before the others are added, as they would make a cut list look complete.
    const bool keptAll = sorted.getCount() == count;
    const bool keepsOthers = others && !keptAll;
    // Its positions are given with everyone else's afterwards.
    if (status == Status::Ok && keepsOthers && others->getRecordCount() != 0) {
        // insert takes the base type, hence the second pointer. The others go to the end whatever
        // their values, with the index one past the last real child.
        std::unique_ptr<DSSubtotaller> group = std::move(others);
        status = sorted.insert(sorted.getCount(), group, static_cast<uint32_t>(count));
    }
    DSGroupSubtotallerList kept = sorted.takeGroups();
    if (status != Status::Ok) {
        // What was kept and what was not reached stay in the tree.
        for (size_t i = taken; i < children.size(); ++i)
            if (children[i])
                kept.push_back(std::move(children[i]));
        children = std::move(kept);
        forgetLastFound();
        return status;
    }
    if (!keepsOthers)
        dropped += nodeDropped;
    children = std::move(kept);
    forgetLastFound();
    return Status::Ok;
}

namespace {

// Entries point to each other inside one vector, which must not be resized once they are linked.
// `group` stays valid when the owning pointer moves, and `index` tells which slot to move it from.
struct HierarchyEntry {
    DSGroupSubtotaller* group = nullptr;
    size_t index = 0;
    HierarchyEntry* parent = nullptr;
    std::vector<HierarchyEntry*> children;
    bool placed = false;
};

bool sameIdentity(const void* a, const void* b, int32_t type, const DSTotallerInfo& info)
{
    // A missing identity matches nothing, so a group without a parent value becomes a root.
    if (!a || !b)
        return false;
    return CompareDataValues(a, b, type, 0, 0, info.getCompareRoutine(), info.getCompareContext()) == 0;
}

void placeDepthFirst(HierarchyEntry& entry, int16_t level, DSGroupSubtotallerList& children,
    DSGroupSubtotallerList& out)
{
    // Marked before going down, so no group is placed twice. Parents come before their children: A
    // with children B and C, and D under B, gives A, B, D, C at levels 0, 1, 2, 1.
    entry.placed = true;
    uint32_t own = 0;
    // A group that names itself as parent stands in its own child list and must be neither counted
    // nor followed.
    for (HierarchyEntry* child : entry.children)
        if (child != &entry)
            ++own;
    entry.group->placeInHierarchy(level, own);
    out.push_back(std::move(children[entry.index]));
    for (HierarchyEntry* child : entry.children)
        if (child != &entry && !child->placed)
            placeDepthFirst(*child, static_cast<int16_t>(level + 1), children, out);
    entry.children.clear();
}

// Each hierarchy child has taken in its own descendants before its parent
// takes it in; a root's parents are none, so no cycle is reached.
uint32_t rollUpHierarchy(HierarchyEntry& entry, const CSDWordArray& listed)
{
    // For a sum with A 10, B 5 under A and C 2 under B, B first becomes 7 and then A 17. Merging B
    // before C would lose C's 2 for A.
    for (HierarchyEntry* child : entry.children) {
        if (child == &entry)
            continue;
        if (const uint32_t status = rollUpHierarchy(*child, listed))
            return status;
        if (const uint32_t status = entry.group->getSummaries().mergeListedSame(child->group->getSummaries(), listed))
            return status;
    }
    return Status::Ok;
}

} // namespace

uint32_t DSSubgroupNode::buildHierarchy(bool& brokeCycle)
{
    DSGroupSubtotallerList& children = m_children;
    // Deeper nodes are arranged first, on their own; brokeCycle is only ever set, so one flag
    // serves the whole tree.
    for (auto& child : children)
        if (DSSubgroupNode* below = child->getSubgroupNode())
            if (const uint32_t status = below->buildHierarchy(brokeCycle))
                return status;
    const DSTotallerInfo& totallerInfo = *m_owner.getTotaller().getTotallerInfo();
    const DSGroupSubtotalInfo* info = totallerInfo.getGroupSubtotalInfo(m_level);
    if (!info || !info->isHierarchical())
        return Status::Ok;
    const auto* identity = dynamic_cast<const RDFieldDefinition*>(info->getHierarchyInstanceField());
    const auto* parentIdentity = dynamic_cast<const RDFieldDefinition*>(info->getHierarchyParentField());
    if (!identity || !parentIdentity || identity == parentIdentity)
        return Status::Ok;
    const int32_t type = identity->getValueType();

    std::vector<HierarchyEntry> entries;
    DSGroupSubtotallerList out;
    // All room is reserved here, so placeDepthFirst can append to `out` later, outside the try,
    // without allocating.
    try {
        entries.resize(children.size());
        out.reserve(children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            entries[i].group = static_cast<DSGroupSubtotaller*>(children[i].get());
            entries[i].index = i;
            // Level -1 marks a group as not yet placed; placeDepthFirst overwrites it.
            entries[i].group->placeInHierarchy(-1, 0);
        }
        // The first group with the matching identity becomes the parent, even when it is the group
        // itself. Because the inner loop follows the sorted order, siblings stay sorted under
        // their parent.
        for (HierarchyEntry& parent : entries)
            for (HierarchyEntry& entry : entries)
                if (!entry.parent &&
                    sameIdentity(entry.group->getParentIdentity(), parent.group->getIdentity(), type, totallerInfo)) {
                    entry.parent = &parent;
                    parent.children.push_back(&entry);
                }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Summaries asked to total across the hierarchy take in those of each
    // group's hierarchy descendants, the deepest first.
    CSDWordArray acrossHierarchy;
    if (const DSSummaryInfoList* infos = info->getSummaryInfos())
        for (uint16_t i = 0; i < infos->getSize(); ++i) {
            const RDSummaryFieldDefinitionBase* summary = infos->getAt(i)->getSummaryField();
            if (summary && summary->getHierarchicalSummaryType() != 0 && !acrossHierarchy.add(i))
                return ReportError(Status::MemoryFull);
        }
    // This must come before the placing, which clears the child lists. It starts from the roots,
    // so groups caught in a cycle keep their own values.
    if (acrossHierarchy.getSize() != 0)
        for (HierarchyEntry& entry : entries)
            if (!entry.parent || entry.parent == &entry)
                if (const uint32_t status = rollUpHierarchy(entry, acrossHierarchy))
                    return ReportError(MergeFailed, status);
    // A group that is its own parent counts as a root, and roots keep their sorted order.
    for (HierarchyEntry& entry : entries)
        if (!entry.parent || entry.parent == &entry)
            placeDepthFirst(entry, 0, children, out);
    // What is left hangs in a cycle of parents, reached from no root: the
    // first such group is cut from its parent and becomes a root, never
    // followed round the cycle.
    for (HierarchyEntry& entry : entries) {
        if (entry.placed)
            continue;
        brokeCycle = true;
        // If A and B name each other as parent, A is taken out of B's list and placed at level 0
        // with B at level 1. Without the removal B would still count A as a child.
        auto& siblings = entry.parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &entry), siblings.end());
        entry.parent = nullptr;
        placeDepthFirst(entry, 0, children, out);
    }
    children = std::move(out);
    forgetLastFound();
    return Status::Ok;
}
