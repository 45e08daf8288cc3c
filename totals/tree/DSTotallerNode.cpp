#include "totals/tree/DSTotallerNode.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/CString.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"

#include <new>

namespace {

uint32_t makeNode(const DSTotaller& totaller, DSSubtotaller& group, const DSGroupPath& path,
    std::unique_ptr<DSTotallerNode>& node)
{
    node.reset(new (std::nothrow) DSTotallerNode(totaller, group, path));
    return node ? Status::Ok : ReportError(DSTotallerStatus::ChildNodeFailed, Status::MemoryFull);
}

} // namespace

uint32_t DSTotallerNode::getFirstPosition() const { return m_group.getFirstPosition(); }
uint32_t DSTotallerNode::getRecordCount() const { return m_group.getRecordCount(); }
uint32_t DSTotallerNode::getFirstRecordNumber() const { return m_group.getFirstRecordNumber(); }
bool DSTotallerNode::isMergedGroup() const { return m_group.getMergeFlag() != 0; }

uint32_t DSTotallerNode::getGroupName(CString& text) const { return m_group.getGroupName(text, false); }

uint32_t DSTotallerNode::getGroupValueText(CString& text, DSCachedDataValue*& value) const
{
    text.Empty();
    value = nullptr;
    return m_group.getLevel() == 0 ? Status::Ok : m_group.getGroupValueText(text, value);
}
const DSSummaryUnion& DSTotallerNode::getSummaries() const { return m_group.getSummaries(); }

uint32_t DSTotallerNode::getRangeCount() const
{
    return m_group.isMerged() ? static_cast<uint32_t>(static_cast<DSMergedGroupSubtotaller&>(m_group).getRanges().size())
                              : 1;
}

uint32_t DSTotallerNode::getRange(uint32_t index, uint32_t& first, uint32_t& count) const
{
    if (!m_group.isMerged()) {
        if (index != 0)
            return Status::NotSupported;
        first = m_group.getFirstRecordNumber();
        count = m_group.getRecordCount();
        return Status::Ok;
    }
    const auto& ranges = static_cast<DSMergedGroupSubtotaller&>(m_group).getRanges();
    if (index >= ranges.size())
        return Status::NotSupported;
    first = ranges[index].first;
    count = ranges[index].second;
    return Status::Ok;
}

bool DSTotallerNode::hasChildren() const { return getChildCount() != 0; }

uint32_t DSTotallerNode::getChildCount() const
{
    const DSSubgroupNode* children = m_group.getSubgroupNode();
    return children ? children->getChildCount() : 0;
}

uint32_t DSTotallerNode::getChildNode(uint32_t index, std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    if (index >= getChildCount())
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
    DSGroupPath path = m_path;
    if (!path.push(index))
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
    return makeNode(m_totaller, *m_group.getSubgroupNode()->getChild(index), path, node);
}

uint32_t DSTotallerNode::getChildNodeForPosition(uint32_t position, std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    const DSSubgroupNode* children = m_group.getSubgroupNode();
    if (!children || !m_group.contains(position))
        return Status::Ok;
    uint32_t index = 0;
    if (!children->findChildByPosition(position, index))
        return Status::Ok;
    return getChildNode(index, node);
}

uint32_t DSTotallerNode::sibling(uint32_t index, std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    const DSSubgroupNode* parent = m_group.getParentNode();
    if (!parent || m_path.depth == 0 || index >= parent->getChildCount())
        return Status::Ok;
    DSGroupPath path = m_path;
    path.indices[path.depth - 1] = index;
    return makeNode(m_totaller, *parent->getChild(index), path, node);
}

uint32_t DSTotallerNode::getNextSibling(std::unique_ptr<DSTotallerNode>& node) const
{
    return m_path.depth == 0 ? (node.reset(), Status::Ok) : sibling(m_path.indices[m_path.depth - 1] + 1, node);
}

uint32_t DSTotallerNode::getPreviousSibling(std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    if (m_path.depth == 0 || m_path.indices[m_path.depth - 1] == 0)
        return Status::Ok;
    return sibling(m_path.indices[m_path.depth - 1] - 1, node);
}

uint32_t DSTotallerNode::getNextGroup(std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    const DSSubgroupNode* parent = m_group.getParentNode();
    if (!parent || m_path.depth == 0)
        return Status::Ok;
    if (m_path.indices[m_path.depth - 1] + 1 < parent->getChildCount())
        return getNextSibling(node);
    return m_totaller.getNodeForRecord(m_path.depth, m_group.getFirstPosition() + m_group.getRecordCount(), node);
}

uint32_t DSTotallerNode::getParentNode(std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    if (m_path.depth == 0)
        return Status::Ok;
    DSGroupPath path = m_path;
    --path.depth;
    return m_totaller.getNodeForPath(path, node);
}
