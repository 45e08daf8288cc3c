/*
 * Walks a spilled image as a tree, although the image keeps each level as a flat run of group
 * records. A node is a level, an index into that level and the path that names the group. Parents
 * and children are found by asking the neighbouring level which group holds an output position,
 * and child and sibling ranges are worked out on first use and remembered. Methods that give out
 * the spilled node type stay within the image. Some overloads for the base node type go on to the
 * live totaller when the image has no answer and the group may still be in memory.
 */
#include "totals/spilled/DSSpilledTotallerNode.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/spilled/DSSpilledImage.h"
#include "totals/spilled/DSSpilledTreeCopy.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSSpilledPartner.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"
#include "platform/mfc/core/CString.h"

#include <cstring>
#include <new>

namespace {

// Takes a word number and not a byte offset: 2 reads bytes 8 to 11.
uint32_t wordOf(const uint8_t* record, int which)
{
    uint32_t value = 0;
    std::memcpy(&value, record + 4 * which, 4);
    return value;
}

// Reports the cause first and then wraps it, so callers see one navigation status whatever went
// wrong beneath.
uint32_t navigationFailed(uint32_t cause)
{
    return ReportError(DSTotallerStatus::NodeNavigationFailed, ReportError(cause));
}

} // namespace

// Does not check that `index` and `path` name the same group; callers must pass a matching pair.
// The record reader and the live totaller are not set here either.
DSSpilledTotallerNode::DSSpilledTotallerNode(DSSpilledImage& image, CSFileBase& stream, const DSTotallerInfo* info,
                                             uint16_t level, uint32_t index, const DSGroupPath& path)
    : m_image(image), m_stream(stream), m_info(info), m_level(level), m_index(index), m_path(path)
{
}

uint32_t DSSpilledTotallerNode::makeRoot(DSSpilledImage& image, CSFileBase& stream, const DSTotallerInfo* info,
                                         std::unique_ptr<DSSpilledTotallerNode>& node)
{
    node.reset();
    // The report's record is the start of every path, so an image without it is an error and not
    // just an absent node.
    if (image.getLevelCount() == 0 || image.level(0).groups.getCount() == 0)
        return navigationFailed(DSTotallerStatus::PathOutOfRange);
    node.reset(new (std::nothrow) DSSpilledTotallerNode(image, stream, info, 0, 0, DSGroupPath{}));
    return node ? Status::Ok : navigationFailed(Status::MemoryFull);
}

// Starts at the report and goes down one child for each step of the path. An Ok status does not
// promise a node, so callers must test for one.
uint32_t DSSpilledTotallerNode::makeForPath(DSSpilledImage& image, CSFileBase& stream, const DSTotallerInfo* info,
                                            const DSGroupPath& path, std::unique_ptr<DSSpilledTotallerNode>& node)
{
    if (const uint32_t status = makeRoot(image, stream, info, node); status != Status::Ok)
        return status;
    if (!path.isValid())
        return node.reset(), navigationFailed(DSTotallerStatus::PathOutOfRange);
    for (uint16_t d = 0; d < path.depth && node; ++d) {
        // Tested here because getChildNode reports an error for such an index, while a path past
        // the groups should give no node and Ok. For path 2, 5 and a third group with 4 children,
        // the walk ends here.
        if (path.indices[d] >= node->getChildCount())
            return node.reset(), Status::Ok;
        std::unique_ptr<DSSpilledTotallerNode> child;
        if (const uint32_t status = node->getChildNode(path.indices[d], child); status != Status::Ok)
            return node.reset(), status;
        // This frees the parent. The child has its own copy of the path and the sibling range, so
        // it can do without it.
        node = std::move(child);
    }
    return Status::Ok;
}

uint32_t DSSpilledTotallerNode::makeForPosition(DSSpilledImage& image, CSFileBase& stream,
                                                const DSTotallerInfo* info, uint16_t level, uint32_t position,
                                                std::unique_ptr<DSSpilledTotallerNode>& node)
{
    node.reset();
    if (level >= image.getLevelCount())
        return navigationFailed(DSTotallerStatus::PathOutOfRange);
    uint32_t index = 0;
    // Asked first so that a position no group holds gives Ok and no node. A failure of
    // findGroupPath after this is a real one and is passed on.
    if (image.level(level).groups.findByPosition(position, index) == nullptr)
        return Status::Ok;
    DSGroupPath path;
    uint32_t found = 0;
    if (const uint32_t status = image.findGroupPath(level, position, path, found); status != Status::Ok)
        return status;
    node.reset(new (std::nothrow) DSSpilledTotallerNode(image, stream, info, level, found, path));
    return node ? Status::Ok : navigationFailed(Status::MemoryFull);
}

// A missing record reads as 0, which the callers take for an unmerged group.
uint32_t DSSpilledTotallerNode::word(int which) const
{
    const uint8_t* record = m_image.level(m_level).groups.getAt(m_index);
    return record ? wordOf(record, which) : 0;
}

// Word 0 is a record number for a plain group but an index into the level's ranges for a merged
// one. In the merged case the number comes from word 0 of the first range, again without its flag
// bits.
uint32_t DSSpilledTotallerNode::getFirstRecordNumber() const
{
    const uint32_t word0 = word(0);
    if ((word0 & DSSpilledImageFormat::MergedBit) == 0)
        return word0 & DSSpilledImageFormat::RecordNumberMask;
    const uint8_t* first = m_image.level(m_level).ranges.getAt(word0 & DSSpilledImageFormat::RecordNumberMask);
    return first ? wordOf(first, 0) & DSSpilledImageFormat::RecordNumberMask : 0;
}

// For a merged group words 0 and 3 hold the first and last range index, both included: 5 and 7
// give 3 ranges. A plain group counts as a single range.
uint32_t DSSpilledTotallerNode::getRangeCount() const
{
    const uint32_t word0 = word(0);
    if ((word0 & DSSpilledImageFormat::MergedBit) == 0)
        return 1;
    // The loader checked that the last range index is not below the first.
    return word(3) - (word0 & DSSpilledImageFormat::RecordNumberMask) + 1;
}

uint32_t DSSpilledTotallerNode::getRange(uint32_t index, uint32_t& first, uint32_t& count) const
{
    first = 0;
    count = 0;
    // Returned without ReportError, so asking past the last range records no error.
    if (index >= getRangeCount())
        return Status::NotSupported;
    const uint32_t word0 = word(0);
    if ((word0 & DSSpilledImageFormat::MergedBit) == 0) {
        first = getFirstRecordNumber();
        count = getRecordCount();
        return Status::Ok;
    }
    // The caller's index counts from the group's own first range: with a first range of 5, index 2
    // reads range 7 of the level.
    const uint8_t* range = m_image.level(m_level).ranges.getAt((word0 & DSSpilledImageFormat::RecordNumberMask) + index);
    if (!range)
        return Status::NotSupported;
    first = wordOf(range, 0) & DSSpilledImageFormat::RecordNumberMask;
    count = wordOf(range, 2);
    return Status::Ok;
}

// MergeFlagBit decides which name the group gets. MergedBit is a separate test and tells how word
// 0 is to be read.
bool DSSpilledTotallerNode::isMergedGroup() const { return (word(0) & DSSpilledImageFormat::MergeFlagBit) != 0; }

// Tries the sources in a fixed order: the stored name, which only level 1 can have, then the
// info's others name for a merged group, then the record reader. The report's name is empty.
uint32_t DSSpilledTotallerNode::getGroupName(std::u16string& text) const
{
    text.clear();
    if (m_level == 0)
        return Status::Ok;
    if (m_level == 1) {
        bool stored = false;
        // Ok with `stored` false means the image has no name for the group, as after
        // prepareForStateChange, and the name is made below.
        if (const uint32_t status = m_image.readName(m_stream, m_index, text, stored); status != Status::Ok)
            return status;
        if (stored)
            return Status::Ok;
    }
    CString made;
    if (isMergedGroup()) {
        const DSGroupSubtotalInfo* info = m_info ? m_info->getGroupSubtotalInfo(m_level) : nullptr;
        if (!info)
            return ReportError(Status::NotSupported);
        made = info->getOthersName();
    } else {
        if (!m_reader || !m_reader->groupName)
            return ReportError(Status::NotSupported);
        // The reader makes the name from the group's first record. Its own status is kept as the
        // cause under NotSupported.
        if (const uint32_t status = m_reader->groupName(m_level, getFirstRecordNumber(), made); status != Status::Ok)
            return ReportError(Status::NotSupported, status);
    }
    try {
        // The cast relies on CString holding 16-bit characters. Copying by length keeps any null
        // characters inside the name.
        text.assign(reinterpret_cast<const char16_t*>(made.GetString()), static_cast<size_t>(made.GetLength()));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

bool DSSpilledTotallerNode::hasChildren() const { return m_level + 1u < m_image.getLevelCount(); }

// The children are the groups of the next level from the one holding this group's first position
// to the one holding its last. A group at position 40 with 25 records looks up 40 and 64; if
// groups 6 and 9 hold them, the first child is 6 and the count 4.
void DSSpilledTotallerNode::findChildren() const
{
    if (m_childrenKnown)
        return;
    // Set before the search, with an empty range, so every early return below is remembered as no
    // children and the search is not repeated.
    m_childrenKnown = true;
    m_firstChild = 0;
    m_childCount = 0;
    // Without records the last position would be one before the first, and at position 0 it would
    // wrap around.
    if (!hasChildren() || getRecordCount() == 0)
        return;
    DSSpilledStructCollection& next = m_image.level(static_cast<uint16_t>(m_level + 1)).groups;
    uint32_t first = 0;
    uint32_t last = 0;
    if (!next.findByPosition(getFirstPosition(), first) ||
        !next.findByPosition(getFirstPosition() + getRecordCount() - 1, last) || last < first)
        return;
    m_firstChild = first;
    m_childCount = last - first + 1;
}

// Takes the parent's child range as the sibling range. Until that is found the node counts as its
// own only sibling, and this is what remains after each early return.
void DSSpilledTotallerNode::findSiblings() const
{
    if (m_siblingsKnown)
        return;
    m_siblingsKnown = true;
    m_firstSibling = m_index;
    m_siblingCount = 1;
    if (m_level == 0)
        return;
    const auto parentLevel = static_cast<uint16_t>(m_level - 1);
    DSSpilledStructCollection& parents = m_image.level(parentLevel).groups;
    uint32_t parentIndex = 0;
    if (!parents.findByPosition(getFirstPosition(), parentIndex)) {
        if (m_live)
            findLiveSiblings(parents);
        return;
    }
    // Made only to work out its child range, which does not use the path, so an empty path is
    // enough.
    const DSSpilledTotallerNode parent(m_image, m_stream, m_info, parentLevel, parentIndex, DSGroupPath{});
    parent.findChildren();
    // The range is taken over only if it contains this node. The order of the tests keeps the
    // unsigned subtraction from wrapping.
    if (parent.m_childCount != 0 && parent.m_firstChild <= m_index && m_index - parent.m_firstChild < parent.m_childCount) {
        m_firstSibling = parent.m_firstChild;
        m_siblingCount = parent.m_childCount;
    }
}

void DSSpilledTotallerNode::findLiveSiblings(DSSpilledStructCollection& parents) const
{
    // The parent is still in memory: the siblings are the groups of the
    // level after those of the last spilled parent.
    m_siblingsIncomplete = true;
    DSSpilledStructCollection& level = m_image.level(m_level).groups;
    uint32_t first = 0;
    if (const uint8_t* last = parents.getAt(parents.getCount() - 1)) {
        // Words 1 and 2 are the first position and the record count. A last parent at position 30
        // with 20 records ends at 50; if group 7 of this level holds position 49, the siblings
        // start at group 8.
        const uint32_t end = wordOf(last, 1) + wordOf(last, 2);
        uint32_t index = 0;
        // An end of 0 has no position before it, and subtracting 1 would wrap.
        if (end != 0 && level.findByPosition(end - 1, index))
            first = index + 1;
    }
    if (first <= m_index && m_index < level.getCount()) {
        m_firstSibling = first;
        // The range runs to the last spilled group of the level; more siblings may follow in
        // memory.
        m_siblingCount = level.getCount() - first;
    }
}

uint32_t DSSpilledTotallerNode::getChildCount() const
{
    findChildren();
    return m_childCount;
}

// Gives 0 when the level has no hierarchy entry for this group, as does getHierarchyChildCount.
uint16_t DSSpilledTotallerNode::getHierarchyLevel() const
{
    const uint8_t* entry = m_image.level(m_level).hierarchy.getAt(m_index);
    return entry ? DSSpilledHierarchyEntry::get(entry).word : 0;
}

uint32_t DSSpilledTotallerNode::getHierarchyChildCount() const
{
    const uint8_t* entry = m_image.level(m_level).hierarchy.getAt(m_index);
    return entry ? DSSpilledHierarchyEntry::get(entry).value : 0;
}

DSSummaryInfoList* DSSpilledTotallerNode::summaryInfos() const
{
    const DSSubtotalInfo* info = m_info ? m_info->getSubtotalInfo(m_level) : nullptr;
    return info ? info->getSummaryInfos() : nullptr;
}

// A level without a summary list gives a fresh union and Ok, not null. On failure `copy` is null
// and the cause lies under NodeSummariesFailed.
uint32_t DSSpilledTotallerNode::copySummaryUnion(std::unique_ptr<DSSummaryUnion>& copy) const
{
    copy.reset(new (std::nothrow) DSSummaryUnion());
    if (!copy)
        return ReportError(Status::MemoryFull);
    if (DSSummaryInfoList* infos = summaryInfos()) {
        uint32_t status = copy->initialize(infos);
        // The union has to be set up from the summary list before the group's values can be read
        // into it.
        if (status == Status::Ok)
            status = DSSpilledTreeCopy::readGroupSummaries(m_image, m_stream, m_level, m_index, *copy);
        if (status != Status::Ok) {
            copy.reset();
            return ReportError(DSTotallerStatus::NodeSummariesFailed, status);
        }
    }
    return Status::Ok;
}

// Hands on the record reader and the live totaller, which the constructor does not take. Without
// them the new node could not make names from records or go on to groups in memory.
uint32_t DSSpilledTotallerNode::make(uint16_t level, uint32_t index, const DSGroupPath& path,
                                     std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset(new (std::nothrow) DSSpilledTotallerNode(m_image, m_stream, m_info, level, index, path));
    if (!node)
        return navigationFailed(Status::MemoryFull);
    node->m_reader = m_reader;
    node->m_live = m_live;
    return Status::Ok;
}

uint32_t DSSpilledTotallerNode::getChildNode(uint32_t index, std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    findChildren();
    DSGroupPath path = m_path;
    // The path is extended only once the index is known to be in range. The same index then counts
    // from the first child: child 2 with a first child of 6 is group 8 of the next level.
    if (index >= m_childCount || !path.push(index))
        return navigationFailed(DSTotallerStatus::PathOutOfRange);
    if (const uint32_t status = make(static_cast<uint16_t>(m_level + 1), m_firstChild + index, path, node);
        status != Status::Ok)
        return status;
    // The children share this node's child range as their siblings.
    node->m_siblingsKnown = true;
    node->m_firstSibling = m_firstChild;
    node->m_siblingCount = m_childCount;
    return Status::Ok;
}

uint32_t DSSpilledTotallerNode::getChildNodeForPosition(uint32_t position,
                                                        std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    // Comparing the distance from the first position avoids adding position and count, which could
    // overflow.
    if (position < getFirstPosition() || position - getFirstPosition() >= getRecordCount())
        return navigationFailed(DSTotallerStatus::PositionPastRecords);
    findChildren();
    if (m_childCount == 0)
        return Status::Ok;
    uint32_t index = 0;
    // The look-up gives an index in the whole level, which is turned back into a child number: 8
    // with a first child of 6 is child 2. A group outside the child range counts as none.
    if (!m_image.level(static_cast<uint16_t>(m_level + 1)).groups.findByPosition(position, index) ||
        index < m_firstChild || index - m_firstChild >= m_childCount)
        return Status::Ok;
    return getChildNode(index - m_firstChild, node);
}

uint32_t DSSpilledTotallerNode::getNextSibling(std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    if (m_path.depth == 0)
        return Status::Ok;
    findSiblings();
    // With a first sibling of 8 and 4 siblings, index 11 is the last: 12 - 8 reaches 4.
    if (m_index + 1 - m_firstSibling >= m_siblingCount)
        return Status::Ok;
    DSGroupPath path = m_path;
    // The path's last step and the record index must move together, or the path would name another
    // group.
    ++path.indices[path.depth - 1];
    if (const uint32_t status = make(m_level, m_index + 1, path, node); status != Status::Ok)
        return status;
    node->m_siblingsKnown = true;
    node->m_firstSibling = m_firstSibling;
    node->m_siblingCount = m_siblingCount;
    return Status::Ok;
}

uint32_t DSSpilledTotallerNode::getPreviousSibling(std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    if (m_path.depth == 0)
        return Status::Ok;
    findSiblings();
    // The second test keeps the decrement of the path's last step below from wrapping past 0.
    if (m_index == m_firstSibling || m_path.indices[m_path.depth - 1] == 0)
        return Status::Ok;
    DSGroupPath path = m_path;
    --path.indices[path.depth - 1];
    if (const uint32_t status = make(m_level, m_index - 1, path, node); status != Status::Ok)
        return status;
    node->m_siblingsKnown = true;
    node->m_firstSibling = m_firstSibling;
    node->m_siblingCount = m_siblingCount;
    return Status::Ok;
}

// Within one parent the next sibling is enough. Past the last sibling it looks up the position
// just after this group, so a group at 40 with 25 records asks for 65, and the path under the new
// parent comes from that look-up.
uint32_t DSSpilledTotallerNode::getNextGroup(std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    if (m_level == 0)
        return Status::Ok;
    findSiblings();
    if (m_index + 1 - m_firstSibling < m_siblingCount)
        return getNextSibling(node);
    if (m_index + 1 >= m_image.level(m_level).groups.getCount())
        return Status::Ok;
    const uint32_t status =
        makeForPosition(m_image, m_stream, m_info, m_level, getFirstPosition() + getRecordCount(), node);
    // makeForPosition is static and sets neither the reader nor the live totaller, so they are
    // copied here.
    if (node) {
        node->m_reader = m_reader;
        node->m_live = m_live;
    }
    return status;
}

uint32_t DSSpilledTotallerNode::getPreviousGroup(std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    // Position 0 has nothing before it, and the look-up of the previous position below would wrap.
    if (m_level == 0 || m_index == 0 || getFirstPosition() == 0)
        return Status::Ok;
    findSiblings();
    if (m_index > m_firstSibling)
        return getPreviousSibling(node);
    const uint32_t status = makeForPosition(m_image, m_stream, m_info, m_level, getFirstPosition() - 1, node);
    if (node) {
        node->m_reader = m_reader;
        node->m_live = m_live;
    }
    return status;
}

uint32_t DSSpilledTotallerNode::getParentNode(std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    if (m_level == 0 || m_path.depth == 0)
        return Status::Ok;
    const auto level = static_cast<uint16_t>(m_level - 1);
    uint32_t index = 0;
    // No group of the level above holds this position in the image. That is not an error here; the
    // overload for the base type may still find the parent in memory.
    if (!m_image.level(level).groups.findByPosition(getFirstPosition(), index))
        return Status::Ok;
    DSGroupPath path = m_path;
    --path.depth;
    // The dropped step is cleared, so path 2, 5 becomes depth 1 with steps 2, 0.
    path.indices[path.depth] = 0;
    return make(level, index, path, node);
}

namespace {

// Takes `made` by reference, so callers can fill it in the same call expression: the filling is
// complete before this body moves the pointer out. The status passes through unchanged.
uint32_t handOut(uint32_t status, std::unique_ptr<DSSpilledTotallerNode>& made,
                 std::unique_ptr<DSTotallerNodeBase>& node)
{
    node = std::move(made);
    return status;
}

} // namespace

uint32_t DSSpilledTotallerNode::getChildNode(uint32_t index, std::unique_ptr<DSTotallerNodeBase>& node) const
{
    std::unique_ptr<DSSpilledTotallerNode> made;
    return handOut(getChildNode(index, made), made, node);
}

uint32_t DSSpilledTotallerNode::getChildNodeForPosition(uint32_t position,
                                                        std::unique_ptr<DSTotallerNodeBase>& node) const
{
    std::unique_ptr<DSSpilledTotallerNode> made;
    return handOut(getChildNodeForPosition(position, made), made, node);
}

uint32_t DSSpilledTotallerNode::getNextSibling(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    std::unique_ptr<DSSpilledTotallerNode> made;
    // A failure, a sibling found in the image and a node with an empty path are all final; only
    // the remaining case may look in memory.
    if (const uint32_t status = getNextSibling(made); status != Status::Ok || made || m_path.depth == 0)
        return handOut(status, made, node);
    if (!m_live || !m_siblingsIncomplete)
        return handOut(Status::Ok, made, node);
    // The next sibling is not spilled yet.
    DSGroupPath path = m_path;
    ++path.indices[path.depth - 1];
    return m_live->getNodeForPath(path, node);
}

uint32_t DSSpilledTotallerNode::getPreviousSibling(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    std::unique_ptr<DSSpilledTotallerNode> made;
    // Does not turn to the live totaller, because what is still in memory comes after the spilled
    // groups.
    return handOut(getPreviousSibling(made), made, node);
}

uint32_t DSSpilledTotallerNode::getNextGroup(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    std::unique_ptr<DSSpilledTotallerNode> made;
    // Goes on only when the image ran out without an error, the node is not the report, and there
    // is a live totaller to ask.
    if (const uint32_t status = getNextGroup(made); status != Status::Ok || made || m_level == 0 || !m_live)
        return handOut(status, made, node);
    // The groups after the last spilled one are in memory.
    return m_live->getNodeForRecord(m_level, getFirstPosition() + getRecordCount(), node);
}

uint32_t DSSpilledTotallerNode::getPreviousGroup(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    std::unique_ptr<DSSpilledTotallerNode> made;
    return handOut(getPreviousGroup(made), made, node);
}

uint32_t DSSpilledTotallerNode::getParentNode(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    std::unique_ptr<DSSpilledTotallerNode> made;
    // Here an absent parent for a node below the report means that the image does not hold it, so
    // with a live totaller the path less its last step is looked up there.
    if (const uint32_t status = getParentNode(made); status != Status::Ok || made || m_path.depth == 0 || !m_live)
        return handOut(status, made, node);
    // The parent is still in memory.
    DSGroupPath path = m_path;
    --path.depth;
    path.indices[path.depth] = 0;
    return m_live->getNodeForPath(path, node);
}
