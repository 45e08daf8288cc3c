#include "totals/tree/DSGroupSorting.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "data/values/CompareDataValues.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/containers/CSDWordArray.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr uint32_t MergeFailed = 30343;

double firstKeyNumber(const DSSubtotaller& group, const DSGroupSelection& selection)
{
    double number = 0.0;
    bool isNull = true;
    if (selection.keys.empty() ||
        group.getSummaries().getResultAsDouble(selection.keys.front().summary, number, isNull) != Status::Ok || isNull)
        return 0.0;
    return number;
}

using GroupList = std::vector<std::unique_ptr<DSSubtotaller>>;

// The insertion place of `group` in `sorted`: after every entry that
// orders before or with it.
size_t sortedPosition(const GroupList& sorted, const DSSubtotaller& group, const DSGroupSelection& selection)
{
    size_t lower = 0;
    size_t upper = sorted.size();
    while (lower < upper) {
        const size_t probe = (lower + upper) / 2;
        if (CompareGroupsForSort(*sorted[probe], group, selection, false) <= 0)
            lower = probe + 1;
        else
            upper = probe;
    }
    return lower;
}

// Merged into the group of others when there is one; else its records
// count as dropped.
uint32_t removeGroup(std::unique_ptr<DSSubtotaller> group, DSMergedGroupSubtotaller* others, uint32_t& dropped)
{
    if (others)
        return MergeGroupInto(*others, *group);
    dropped += group->getRecordCount();
    return Status::Ok;
}

uint32_t removeFrom(GroupList& sorted, size_t kept, DSMergedGroupSubtotaller* others, uint32_t& dropped)
{
    while (sorted.size() > kept) {
        std::unique_ptr<DSSubtotaller> last = std::move(sorted.back());
        sorted.pop_back();
        if (const uint32_t status = removeGroup(std::move(last), others, dropped))
            return status;
    }
    return Status::Ok;
}

size_t keptWithTies(const GroupList& sorted, size_t kept, const DSGroupSelection& selection)
{
    while (kept > 0 && kept < sorted.size() &&
        CompareGroupsForSort(*sorted[kept - 1], *sorted[kept], selection, true) == 0)
        ++kept;
    return kept;
}

// The count of leading groups whose first-key values reach the level's
// percentage of the total; values are raised by the minimum when some are
// negative, so that every group weighs zero or more.
size_t keptByPercentage(const GroupList& sorted, const DSGroupSelection& selection)
{
    double sum = 0.0;
    double minimum = 1e308;
    for (const auto& group : sorted) {
        const double value = firstKeyNumber(*group, selection);
        sum += value;
        minimum = std::min(minimum, value);
    }
    const double shift = minimum < 0.0 ? minimum : 0.0;
    sum -= static_cast<double>(sorted.size()) * shift;
    if (sum == 0.0 || std::isnan(sum))
        return sorted.size();
    double running = 0.0;
    size_t kept = sorted.size();
    for (size_t i = 0; i < sorted.size(); ++i) {
        running += firstKeyNumber(*sorted[i], selection) - shift;
        if (running / sum * 100.0 >= selection.topPercentage) {
            kept = i + 1;
            break;
        }
    }
    if (selection.keepTies)
        while (kept < sorted.size() &&
            firstKeyNumber(*sorted[kept], selection) == firstKeyNumber(*sorted[kept - 1], selection))
            ++kept;
    return kept;
}

} // namespace

int16_t CompareGroupsForSort(const DSSubtotaller& a, const DSSubtotaller& b, const DSGroupSelection& selection,
    bool firstOnly)
{
    for (const DSGroupSelection::Key& key : selection.keys) {
        int32_t result = 0;
        if (a.getSummaries().compare(b.getSummaries(), key.summary, result) != Status::Ok)
            result = 0;
        if (key.descending)
            result = -result;
        if (firstOnly)
            return static_cast<int16_t>(result < 0 ? -1 : (result > 0 ? 1 : 0));
        if (result != 0)
            return static_cast<int16_t>(result < 0 ? -1 : 1);
    }
    if (a.getFirstRecordNumber() != b.getFirstRecordNumber())
        return a.getFirstRecordNumber() < b.getFirstRecordNumber() ? -1 : 1;
    return 0;
}

uint32_t MergeGroupInto(DSMergedGroupSubtotaller& target, DSSubtotaller& source)
{
    if (const uint32_t status = target.getSummaries().mergeUnion(source.getSummaries()))
        return ReportError(MergeFailed, status);
    if (source.isMerged()) {
        for (const auto& [first, count] : static_cast<DSMergedGroupSubtotaller&>(source).getRanges())
            if (const uint32_t status = target.addRange(first, count))
                return status;
    } else if (source.getRecordCount() != 0) {
        if (const uint32_t status = target.addRange(source.getFirstRecordNumber(), source.getRecordCount()))
            return status;
    }
    target.addRecords(source.getRecordCount());
    DSSubgroupNode* into = target.getSubgroupNode();
    DSSubgroupNode* from = source.getSubgroupNode();
    if (into && from)
        return MergeNodes(*into, *from);
    return Status::Ok;
}

namespace {

// A merged group of `group`'s values in its place, holding what it held.
uint32_t replaceByMergedGroup(DSSubgroupNode& node, uint32_t index, DSMergedGroupSubtotaller*& merged)
{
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
    if (const uint32_t status =
            made->holdValue(dynamic_cast<RDFieldDefinition*>(info->getFirstGroupValueField()), group.getFirstValue()))
        return status;
    if (const uint32_t status = made->holdSecondValue(
            dynamic_cast<RDFieldDefinition*>(info->getSecondGroupValueField()), group.getSecondValue()))
        return status;
    if (const uint32_t status = MergeGroupInto(*made, group))
        return status;
    merged = made.get();
    children[index] = std::move(made);
    return Status::Ok;
}

} // namespace

uint32_t MergeNodes(DSSubgroupNode& target, DSSubgroupNode& source)
{
    GroupList& from = source.children();
    uint32_t status = Status::Ok;
    for (auto& child : from) {
        auto& group = static_cast<DSGroupSubtotaller&>(*child);
        uint32_t index = 0;
        if (!target.findChildByValues(group.getFirstValue(), index, group.getSecondValue())) {
            try {
                target.children().insert(target.children().begin() + index, nullptr);
            } catch (const std::bad_alloc&) {
                status = ReportError(Status::MemoryFull);
                break;
            }
            child->setParentNode(&target);
            target.children()[index] = std::move(child);
            continue;
        }
        DSSubtotaller* found = target.getChild(index);
        DSMergedGroupSubtotaller* merged = found->isMerged() ? static_cast<DSMergedGroupSubtotaller*>(found) : nullptr;
        if (!merged)
            if ((status = replaceByMergedGroup(target, index, merged)) != Status::Ok)
                break;
        if ((status = MergeGroupInto(*merged, *child)) != Status::Ok)
            break;
        child.reset();
    }
    // What was not taken goes with the source's list.
    from.clear();
    target.forgetLastFound();
    return status == Status::Ok || status == MergeFailed ? status : ReportError(MergeFailed, status);
}

uint32_t SortAndSelectGroups(DSSubgroupNode& node, const DSGroupSelection& selection, uint32_t& dropped)
{
    GroupList& children = node.children();
    const size_t count = children.size();
    const bool byPercentage = selection.topPercentage != 0.0;
    std::unique_ptr<DSMergedGroupSubtotaller> others;
    if (!selection.discardOthers &&
        ((selection.topN > 0 && static_cast<size_t>(selection.topN) < count) ||
            (byPercentage && selection.topPercentage > 0.0))) {
        others.reset(new (std::nothrow) DSMergedGroupSubtotaller(node.getOwner().getTotaller(), node.getLevel(), &node));
        if (!others)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = others->initialize())
            return status;
    }
    size_t limit = static_cast<size_t>(std::max(selection.topN, 0));
    if (selection.topN <= 0 || count <= limit || selection.keepTies || byPercentage)
        limit = count;

    uint32_t nodeDropped = 0;
    GroupList sorted;
    try {
        sorted.reserve(count + 1);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    uint32_t status = Status::Ok;
    size_t taken = 0;
    for (; taken < children.size() && status == Status::Ok; ++taken) {
        auto& child = children[taken];
        const size_t at = sortedPosition(sorted, *child, selection);
        if (at >= limit) {
            status = removeGroup(std::move(child), others.get(), nodeDropped);
            continue;
        }
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
        if (sorted.size() > limit)
            status = removeFrom(sorted, limit, others.get(), nodeDropped);
    }
    if (status == Status::Ok) {
        if (byPercentage && selection.topPercentage > 0.0)
            status = removeFrom(sorted, keptByPercentage(sorted, selection), others.get(), nodeDropped);
        else if (selection.keepTies && selection.topN > 0)
            status = removeFrom(sorted, keptWithTies(sorted, static_cast<size_t>(selection.topN), selection),
                others.get(), nodeDropped);
    }
    if (status != Status::Ok) {
        // What was kept and what was not reached stay in the tree.
        for (size_t i = taken; i < children.size(); ++i)
            sorted.push_back(std::move(children[i]));
        children = std::move(sorted);
        node.forgetLastFound();
        return status;
    }
    const bool keptAll = sorted.size() == count;
    // Its positions are given with everyone else's afterwards.
    if (others && !keptAll && others->getRecordCount() != 0)
        sorted.push_back(std::move(others));
    if (!others || keptAll)
        dropped += nodeDropped;
    children = std::move(sorted);
    node.forgetLastFound();
    return Status::Ok;
}

namespace {

struct HierarchyEntry {
    DSGroupSubtotaller* group = nullptr;
    size_t index = 0;
    HierarchyEntry* parent = nullptr;
    std::vector<HierarchyEntry*> children;
    bool placed = false;
};

bool sameIdentity(const void* a, const void* b, int32_t type, const DSTotallerInfo& info)
{
    if (!a || !b)
        return false;
    return CompareDataValues(a, b, type, 0, 0, info.getCompareRoutine(), info.getCompareContext()) == 0;
}

void placeDepthFirst(HierarchyEntry& entry, int16_t level, GroupList& children, GroupList& out)
{
    entry.placed = true;
    uint32_t own = 0;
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

uint32_t BuildHierarchy(DSSubgroupNode& node, bool& brokeCycle)
{
    GroupList& children = node.children();
    for (auto& child : children)
        if (DSSubgroupNode* below = child->getSubgroupNode())
            if (const uint32_t status = BuildHierarchy(*below, brokeCycle))
                return status;
    const DSTotallerInfo& totallerInfo = *node.getOwner().getTotaller().getTotallerInfo();
    const DSGroupSubtotalInfo* info = totallerInfo.getGroupSubtotalInfo(node.getLevel());
    if (!info || !info->isHierarchical())
        return Status::Ok;
    const auto* identity = dynamic_cast<const RDFieldDefinition*>(info->getHierarchyInstanceField());
    const auto* parentIdentity = dynamic_cast<const RDFieldDefinition*>(info->getHierarchyParentField());
    if (!identity || !parentIdentity || identity == parentIdentity)
        return Status::Ok;
    const int32_t type = identity->getValueType();

    std::vector<HierarchyEntry> entries;
    GroupList out;
    try {
        entries.resize(children.size());
        out.reserve(children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            entries[i].group = static_cast<DSGroupSubtotaller*>(children[i].get());
            entries[i].index = i;
            entries[i].group->placeInHierarchy(-1, 0);
        }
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
    if (acrossHierarchy.getSize() != 0)
        for (HierarchyEntry& entry : entries)
            if (!entry.parent || entry.parent == &entry)
                if (const uint32_t status = rollUpHierarchy(entry, acrossHierarchy))
                    return ReportError(MergeFailed, status);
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
        auto& siblings = entry.parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &entry), siblings.end());
        entry.parent = nullptr;
        placeDepthFirst(entry, 0, children, out);
    }
    children = std::move(out);
    node.forgetLastFound();
    return Status::Ok;
}
