/*
 * Answers questions about totals by finding a node in the spilled image, through the totaller, and
 * copying out what the node knows. Key paths are turned into tree paths on the way in and back
 * again on the way out. Each iterator owns the node it stands on and makes further nodes through
 * it, so it must not outlive the image behind the totaller. Lookups that return an iterator or a
 * path treat a missing group as an empty result with status Ok, while the summary information
 * lookup reports it as an error.
 */
#include "totals/spilled/DSSpilledTotalsAccess.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfo.h"

#include <new>
#include <string>

namespace {

// An iterator standing on one group of the spilled image.
class SpilledGroupIterator : public DSTotalsGroupIterator {
public:
    // The node must not be null, because the constructor reads its path at once; spilledIteratorOn
    // filters that case out.
    explicit SpilledGroupIterator(std::unique_ptr<DSSpilledTotallerNode> node) : m_node(std::move(node))
    {
        // Read through the member, since the parameter is empty once it has been moved from.
        setPath(ToKeyPath(m_node->getPath()));
    }
    uint32_t getRecordRange(uint32_t& firstRecord, uint32_t& recordCount) override
    {
        // These are output positions, not record numbers: the node keeps the two apart as
        // getFirstPosition and getFirstRecordNumber.
        firstRecord = m_node->getFirstPosition();
        recordCount = m_node->getRecordCount();
        return Status::Ok;
    }
    uint32_t getGroupName(CString& name) override;
    uint32_t getGroupAt(uint32_t index, std::unique_ptr<DSTotalsGroupIterator>& group) override;

private:
    std::unique_ptr<DSSpilledTotallerNode> m_node;
};

// Takes over the node in every case. No node means no iterator and status Ok, which is how "no
// such group" travels up to the callers; a null iterator with a failing status means memory ran
// out.
uint32_t spilledIteratorOn(std::unique_ptr<DSSpilledTotallerNode> node,
    std::unique_ptr<DSTotalsGroupIterator>& iterator)
{
    iterator.reset();
    if (!node)
        return Status::Ok;
    iterator.reset(new (std::nothrow) SpilledGroupIterator(std::move(node)));
    return iterator ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t nodeName(const DSSpilledTotallerNode& node, CString& name)
{
    name.Empty();
    // The report has no group name, so it answers an empty one without asking the node.
    if (node.getLevel() == 0)
        return Status::Ok;
    try {
        std::u16string text;
        if (const uint32_t status = node.getGroupName(text))
            return status;
        name = CString(text);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t SpilledGroupIterator::getGroupName(CString& name)
{
    return nodeName(*m_node, name);
}

// The index counts the children of this group's parent, so it picks a sibling and not a child.
// Standing on any of five siblings, index 0 gives the first of them, index 4 the last, and index 5
// gives no group with status Ok.
uint32_t SpilledGroupIterator::getGroupAt(uint32_t index, std::unique_ptr<DSTotalsGroupIterator>& group)
{
    group.reset();
    // The report has no parent and therefore no siblings to choose from.
    if (m_node->getLevel() == 0)
        return Status::Ok;
    std::unique_ptr<DSSpilledTotallerNode> parent;
    if (const uint32_t status = m_node->getParentNode(parent))
        return status;
    if (!parent || index >= parent->getChildCount())
        return Status::Ok;
    std::unique_ptr<DSSpilledTotallerNode> child;
    if (const uint32_t status = parent->getChildNode(index, child))
        return status;
    return spilledIteratorOn(std::move(child), group);
}

} // namespace

uint32_t DSSpilledTotalsAccess::getRecordCounter(uint16_t level) const
{
    return m_totaller.getGroupCount(level);
}

uint32_t DSSpilledTotalsAccess::getLevelSize(uint16_t level) const
{
    const DSTotallerInfo* info = m_totaller.getTotallerInfo();
    // The level is checked before the info is asked for it: with three levels, level 3 gives 0 and
    // is never looked up. A missing info or summary list also counts as 0.
    const DSSubtotalInfo* subtotal = info && level < m_totaller.getLevelCount() ? info->getSubtotalInfo(level) : nullptr;
    const DSSummaryInfoList* summaries = subtotal ? subtotal->getSummaryInfos() : nullptr;
    return summaries ? static_cast<uint32_t>(summaries->getSize()) : 0;
}

uint32_t DSSpilledTotalsAccess::createGroupIterator(uint16_t level, const GroupPath& path,
    std::unique_ptr<DSTotalsGroupIterator>& iterator)
{
    iterator.reset();
    // A path of two keys names a group of level 2, so the first level that can lie below it is 3.
    if (level <= path.getCount())
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSSpilledTotallerNode> node;
    if (const uint32_t status = m_totaller.getNodeForPath(ToTreePath(path), node))
        return status;
    // Down the first child of each level to the one asked for.
    while (node && node->getLevel() < level) {
        // A branch that ends above the wanted level has no such group; the iterator was reset on
        // entry, so the caller gets none. Later siblings are not tried.
        if (!node->hasChildren())
            return Status::Ok;
        std::unique_ptr<DSSpilledTotallerNode> child;
        if (const uint32_t status = node->getChildNode(0, child))
            return status;
        // Releases the parent's node, which the child does not need. From a one-key path to level
        // 3 this loop takes two steps.
        node = std::move(child);
    }
    return spilledIteratorOn(std::move(node), iterator);
}

uint32_t DSSpilledTotalsAccess::getGroupIterator(const GroupPath& path,
    std::unique_ptr<DSTotalsGroupIterator>& iterator)
{
    iterator.reset();
    std::unique_ptr<DSSpilledTotallerNode> node;
    if (const uint32_t status = m_totaller.getNodeForPath(ToTreePath(path), node))
        return status;
    return spilledIteratorOn(std::move(node), iterator);
}

uint32_t DSSpilledTotalsAccess::getGroupPathOfPosition(uint16_t level, uint32_t position, GroupPath& path)
{
    // Cleared first, so that a failure or a position no group holds leaves an empty path and not
    // the caller's old one.
    path = GroupPath();
    std::unique_ptr<DSSpilledTotallerNode> node;
    if (const uint32_t status = m_totaller.getNodeForRecord(level, position, node))
        return status;
    if (node)
        path = ToKeyPath(node->getPath());
    return Status::Ok;
}

uint32_t DSSpilledTotalsAccess::writeTotals(const GroupPath* path, CSRecordArchive& archive)
{
    (void)path;
    (void)archive;
    return ReportError(Status::NotSupported);
}

uint32_t DSSpilledTotalsAccess::getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info)
{
    info = DSGroupSummaryInfo();
    std::unique_ptr<DSSpilledTotallerNode> node;
    if (const uint32_t status = m_totaller.getNodeForPath(ToTreePath(path), node))
        return status;
    // The caller wants figures and not a place to stand, so a missing group is a failure here.
    if (!node)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = nodeName(*node, info.name))
        return status;
    info.firstRecord = node->getFirstPosition();
    info.recordCount = node->getRecordCount();
    info.childCount = node->getChildCount();
    return Status::Ok;
}

uint32_t DSSpilledTotalsAccess::getGroupCrossTabGrid(uint16_t level, uint32_t position,
    const RDReportObject* crossTab, CSObject*& grid)
{
    return m_totaller.getGroupCrossTabGridObject(level, position, crossTab, grid);
}

bool DSSpilledTotalsAccess::findCrossTabLevel(const RDReportObject* crossTab, uint16_t& level) const
{
    const DSTotallerInfo* info = m_totaller.getTotallerInfo();
    // Set before the tests, so that the caller reads 0 even when there is no info or no cross-tab
    // to look for.
    level = 0;
    return info && crossTab && info->findCrossTabLevel(crossTab, level);
}
