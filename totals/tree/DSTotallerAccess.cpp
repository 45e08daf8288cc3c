/*
 * Serves look-ups on a totaller's tree by turning a key path into a tree path, asking the totaller
 * for the node there, and wrapping that node in an iterator or copying its figures out. An
 * iterator owns its node but borrows the totaller, so the totaller has to outlive the iterators
 * too. Look-ups that yield iterators keep two outcomes apart: a failing status is passed on, while
 * an absent node gives an empty iterator with status Ok. Callers therefore have to test both the
 * status and the pointer.
 */
#include "totals/tree/DSTotallerAccess.h"

#include "data/values/DSDataValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSGroupTree.h"
#include "totals/tree/DSLevelCrossTab.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"

namespace {

// An iterator standing on one group of the tree.
class TotallerGroupIterator : public DSTotalsGroupIterator {
public:
    TotallerGroupIterator(const DSTotaller& totaller, std::unique_ptr<DSTotallerNode> node)
        : m_totaller(totaller), m_node(std::move(node))
    {
        // Reads m_node, not the parameter, which has been moved from by now. The node must not be
        // null; iteratorOn checks that before it makes an iterator.
        setPath(ToKeyPath(m_node->getPath()));
    }
    uint32_t getRecordRange(uint32_t& firstRecord, uint32_t& recordCount) override
    {
        firstRecord = m_node->getFirstPosition();
        recordCount = m_node->getRecordCount();
        return Status::Ok;
    }
    uint32_t getGroupName(CString& name) override
    {
        name.Empty();
        // The report at level 0 has no group value to name it by, so its name stays empty with
        // status Ok.
        return m_node->getLevel() == 0 ? Status::Ok : m_node->getGroupName(name);
    }
    uint32_t getGroupAt(uint32_t index, std::unique_ptr<DSTotalsGroupIterator>& group) override;
    uint32_t findSubgroup(DSFieldDataValue& value, std::unique_ptr<DSTotalsGroupIterator>& subgroup) override;

private:
    const DSTotaller& m_totaller;
    std::unique_ptr<DSTotallerNode> m_node;
};

uint32_t iteratorOn(const DSTotaller& totaller, std::unique_ptr<DSTotallerNode> node,
    std::unique_ptr<DSTotalsGroupIterator>& iterator)
{
    // Cleared first, so that the caller never keeps an older iterator when there is no node or
    // memory runs out.
    iterator.reset();
    if (!node)
        return Status::Ok;
    iterator.reset(new (std::nothrow) TotallerGroupIterator(totaller, std::move(node)));
    return iterator ? Status::Ok : ReportError(Status::MemoryFull);
}

// Moves sideways, not down: `index` counts the children of this group's parent. From path 3, 1
// with index 4, the parent path is 3 and the result stands on its child 4.
uint32_t TotallerGroupIterator::getGroupAt(uint32_t index, std::unique_ptr<DSTotalsGroupIterator>& group)
{
    group.reset();
    DSGroupPath parentPath = m_node->getPath();
    // The report has no parent and so no siblings, and the depth must not be decremented below
    // zero.
    if (parentPath.depth == 0)
        return Status::Ok;
    --parentPath.depth;
    std::unique_ptr<DSTotallerNode> parent;
    if (const uint32_t status = m_totaller.getNodeForPath(parentPath, parent))
        return status;
    // An index past the last sibling is an ordinary end, not a failure, so a caller can count
    // upwards until the group comes back empty.
    if (!parent || index >= parent->getChildCount())
        return Status::Ok;
    std::unique_ptr<DSTotallerNode> child;
    if (const uint32_t status = parent->getChildNode(index, child))
        return status;
    return iteratorOn(m_totaller, std::move(child), group);
}

// Goes one level down, choosing the child by its group value instead of its index.
uint32_t TotallerGroupIterator::findSubgroup(DSFieldDataValue& value, std::unique_ptr<DSTotalsGroupIterator>& subgroup)
{
    subgroup.reset();
    const void* bytes = nullptr;
    if (const uint32_t status = value.getValuePointer(bytes))
        return status;
    std::unique_ptr<DSTotallerNode> child;
    if (const uint32_t status = m_node->getChildNodeForValue(bytes, child))
        return status;
    return iteratorOn(m_totaller, std::move(child), subgroup);
}

} // namespace

uint32_t DSTotallerAccess::getRecordCounter(uint16_t level) const
{
    return m_totaller.getGroupCount(level);
}

bool DSTotallerAccess::getGroupsChangeCount(uint64_t& count) const
{
    return m_totaller.getGroupsChangeCount(count);
}

// Counts the entries of the level's summary list, which also holds the base copies that
// DSTotallerInfo files there for percentages of deeper levels. A missing info, level or list
// counts as 0.
uint32_t DSTotallerAccess::getLevelSize(uint16_t level) const
{
    const DSTotallerInfo* info = m_totaller.getTotallerInfo();
    const DSSubtotalInfo* subtotal = info && level < DSTotaller::LevelCount ? info->getSubtotalInfo(level) : nullptr;
    const DSSummaryInfoList* summaries = subtotal ? subtotal->getSummaryInfos() : nullptr;
    return summaries ? static_cast<uint32_t>(summaries->getSize()) : 0;
}

uint32_t DSTotallerAccess::createGroupIterator(uint16_t level, const GroupPath& path,
    std::unique_ptr<DSTotalsGroupIterator>& iterator)
{
    iterator.reset();
    // A path of n keys names a group of level n, so there is nothing to descend to unless `level`
    // is greater. With one key and level 3, the loop below takes two steps, through levels 2 and
    // 3.
    if (level <= path.getCount())
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = m_totaller.getNodeForPath(ToTreePath(path), node))
        return status;
    // Down the first child of each level to the one asked for.
    while (node && node->getLevel() < level) {
        std::unique_ptr<DSTotallerNode> child;
        // A branch that ends above the level asked for leaves the iterator empty; siblings of the
        // branch are not tried.
        if (!node->hasChildren())
            return Status::Ok;
        if (const uint32_t status = node->getChildNode(0, child))
            return status;
        node = std::move(child);
    }
    return iteratorOn(m_totaller, std::move(node), iterator);
}

uint32_t DSTotallerAccess::getGroupIterator(const GroupPath& path, std::unique_ptr<DSTotalsGroupIterator>& iterator)
{
    iterator.reset();
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = m_totaller.getNodeForPath(ToTreePath(path), node))
        return status;
    return iteratorOn(m_totaller, std::move(node), iterator);
}

uint32_t DSTotallerAccess::getGroupPathOfPosition(uint16_t level, uint32_t position, GroupPath& path)
{
    // Stays empty when the totaller finds no node, so an empty path with status Ok can mean the
    // report or no group.
    path = GroupPath();
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = m_totaller.getNodeForRecord(level, position, node, true))
        return status;
    if (node)
        path = ToKeyPath(node->getPath());
    return Status::Ok;
}

uint32_t DSTotallerAccess::writeTotals(const GroupPath* path, CSRecordArchive& archive)
{
    DSGroupTreeRequest request;
    if (path)
        request.path = ToTreePath(*path);
    DSGroupTreeSource source;
    // The tree writer asks for names through this callback, which turns the node's CString into
    // the u16string it expects and hands on a failure.
    source.groupName = [](const DSTotallerNode& node, std::u16string& name) -> uint32_t {
        CString text;
        if (const uint32_t status = node.getGroupName(text))
            return status;
        name = text.str();
        return Status::Ok;
    };
    return writeGroupTree(m_totaller, archive, request, source);
}

uint32_t DSTotallerAccess::getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info)
{
    info = DSGroupSummaryInfo();
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = m_totaller.getNodeForPath(ToTreePath(path), node))
        return status;
    // An absent node is an error here, unlike in the iterator look-ups, because a default `info`
    // could not be told from a real group's figures.
    if (!node)
        return ReportError(Status::NotSupported);
    if (node->getLevel() > 0) {
        if (const uint32_t status = node->getGroupName(info.name))
            return status;
    }
    info.firstRecord = node->getFirstPosition();
    info.recordCount = node->getRecordCount();
    info.childCount = node->getChildCount();
    return Status::Ok;
}

uint32_t DSTotallerAccess::getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* crossTab,
    CSObject*& grid)
{
    const DSLevelCrossTab* kept = nullptr;
    const uint32_t status = m_totaller.getGroupCrossTab(level, position, crossTab, kept);
    // Set before the status is returned, so `grid` is null rather than stale when the totaller
    // gives nothing.
    grid = kept ? kept->getFinishedGridObject() : nullptr;
    return status;
}

bool DSTotallerAccess::findCrossTabLevel(const RDReportObject* crossTab, uint16_t& level) const
{
    const DSTotallerInfo* info = m_totaller.getTotallerInfo();
    for (level = 0; info && crossTab && level <= info->getGroupCount(); ++level)
        for (const auto& kept : info->getSubtotalInfo(level)->getCrossTabInfos())
            if (kept->getCrossTabObject() == crossTab)
                return true;
    // `level` is also the loop counter and has run past the last level here. Since 0 is a real
    // level too, only the return value tells a miss from a find in the report.
    level = 0;
    return false;
}
