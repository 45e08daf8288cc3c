/*
 * Gives callers a view of one group in a totaller's tree: its records, name, summaries and
 * neighbours. A node works on a subtotaller plus the path of child indices that leads to it from
 * the report. Where groups have been spilled, a parent's children are numbered with the spilled
 * ones first and the in-memory ones after them, so an index must be shifted by the spilled count
 * before it reaches memory. Methods that hand out a DSTotallerNode reach in-memory groups, while
 * their DSTotallerNodeBase overloads turn to the spilled partner as well.
 */
#include "totals/tree/DSTotallerNode.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"
#include "data/parameters/DSDrillDownParameters.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSpilledPartner.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"

#include <cstring>
#include <new>

namespace {

uint32_t makeNode(const DSTotaller& totaller, DSSubtotaller& group, const DSGroupPath& path,
    std::unique_ptr<DSTotallerNode>& node)
{
    node.reset(new (std::nothrow) DSTotallerNode(totaller, group, path));
    return node ? Status::Ok : ReportError(DSTotallerStatus::ChildNodeFailed, Status::MemoryFull);
}

constexpr uint32_t DrillDownParametersFailed = 30344;

// Copies the bytes instead of casting the pointer, since a value inside a record need not be
// aligned for its type.
template <typename T> T readAs(const void* bytes)
{
    T value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A held group value as a drill-down condition's value; numbers stay in
// the hundredths the record holds.
DSDrillDownParameters::Value conditionValue(int32_t type, const void* bytes)
{
    // Without bytes the value goes back as constructed; `isNull` is cleared only once there is
    // something to read.
    DSDrillDownParameters::Value value;
    if (!bytes)
        return value;
    value.isNull = false;
    switch (type) {
    case DSValueType::Int8:
        value.integer = readAs<int8_t>(bytes);
        break;
    case DSValueType::UInt8:
        value.integer = readAs<uint8_t>(bytes);
        break;
    case DSValueType::Int16:
        value.integer = readAs<int16_t>(bytes);
        break;
    case DSValueType::UInt16:
        value.integer = readAs<uint16_t>(bytes);
        break;
    case DSValueType::Boolean:
        // Booleans are held in 16 bits, and any nonzero pattern becomes 1, so a stored -1 also
        // gives 1.
        value.integer = readAs<int16_t>(bytes) != 0 ? 1 : 0;
        break;
    case DSValueType::Int32:
    case DSValueType::UInt32:
    case DSValueType::Date:
    case DSValueType::Time:
        value.integer = readAs<int32_t>(bytes);
        break;
    case DSValueType::Number:
    case DSValueType::Currency:
        value.number = readAs<double>(bytes);
        break;
    case DSValueType::DateTime:
        // The eight bytes hold the date in the first four and the time in the last four.
        value.integer = readAs<int32_t>(bytes);
        value.timePart = readAs<int32_t>(static_cast<const uint8_t*>(bytes) + 4);
        break;
    default:
        // A type that is neither listed above nor a string has no condition form and is marked
        // null again.
        if (IsStringValueType(type))
            value.text = static_cast<const char16_t*>(bytes);
        else
            value.isNull = true;
        break;
    }
    return value;
}

} // namespace

// Gathers what a drill-down needs to find this group's records again: level, position, count, the
// grouping fields with their values, and the path. The report level passes no fields, and a merged
// group passes its fields without values.
uint32_t DSTotallerNode::createDrillDownParameters(std::unique_ptr<DSDrillDownParameters>& parameters) const
{
    parameters.reset();
    const uint16_t level = m_group.getLevel();
    RDFieldDefinition* fields[2] = {};
    DSDrillDownParameters::Value values[2];
    bool held[2] = {};
    if (level != 0) {
        const DSGroupSubtotalInfo* info = m_totaller.getTotallerInfo()->getGroupSubtotalInfo(level);
        fields[0] = info ? dynamic_cast<RDFieldDefinition*>(info->getFirstGroupValueField()) : nullptr;
        fields[1] = info ? dynamic_cast<RDFieldDefinition*>(info->getSecondGroupValueField()) : nullptr;
        // The second value is held only where the first is the order
        // value that tells the others apart.
        if (!m_group.isMerged()) {
            const auto& group = static_cast<const DSGroupSubtotaller&>(m_group);
            const void* bytes[2] = {group.getFirstValue(), group.getSecondValue()};
            // A field whose bytes are missing still goes out, but with a null value pointer, which
            // keeps "no value held" apart from a real value.
            for (int i = 0; i < 2; ++i)
                if (fields[i] && bytes[i]) {
                    values[i] = conditionValue(fields[i]->getValueType(), bytes[i]);
                    held[i] = true;
                }
        }
    }
    GroupPath path;
    path.setCount(m_path.depth);
    // Entries of a GroupPath count from 1 and the node's own indices from 0: indices {3, 1} become
    // entry 1 = 3 and entry 2 = 1. The index values themselves are not shifted.
    for (uint16_t i = 0; i < m_path.depth; ++i)
        path.setEntry(static_cast<uint16_t>(i + 1), m_path.indices[i]);
    parameters.reset(new (std::nothrow) DSDrillDownParameters(level, m_group.getFirstPosition(),
        m_group.getRecordCount(), fields[0], held[0] ? &values[0] : nullptr, fields[1], held[1] ? &values[1] : nullptr,
        path, m_group.getMergeFlag()));
    return parameters ? Status::Ok : ReportError(DrillDownParametersFailed, Status::MemoryFull);
}

uint32_t DSTotallerNode::getFirstPosition() const { return m_group.getFirstPosition(); }
uint32_t DSTotallerNode::getRecordCount() const { return m_group.getRecordCount(); }
uint32_t DSTotallerNode::getFirstRecordNumber() const { return m_group.getFirstRecordNumber(); }
bool DSTotallerNode::isMergedGroup() const { return m_group.getMergeFlag() != 0; }

uint32_t DSTotallerNode::getGroupName(CString& text) const { return m_group.getGroupName(text, false); }

// The text is cleared first, so it is empty after any failure. Running out of memory in the copy
// is turned into a status and does not leave as an exception.
uint32_t DSTotallerNode::getGroupName(std::u16string& text) const
{
    text.clear();
    CString name;
    if (const uint32_t status = getGroupName(name); status != Status::Ok)
        return status;
    try {
        text.assign(reinterpret_cast<const char16_t*>(name.GetString()), static_cast<size_t>(name.GetLength()));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSTotallerNode::getGroupValueText(CString& text, DSCachedDataValue*& value) const
{
    text.Empty();
    value = nullptr;
    // The report level has no group value, which is reported as success with empty text and a null
    // value.
    return m_group.getLevel() == 0 ? Status::Ok : m_group.getGroupValueText(text, value);
}
const DSSummaryUnion& DSTotallerNode::getSummaries() const { return m_group.getSummaries(); }

// An unmerged group counts as one range; a merged one has as many as its list holds, and that list
// may be read only after isMerged() has confirmed the type.
uint32_t DSTotallerNode::getRangeCount() const
{
    return m_group.isMerged() ? static_cast<uint32_t>(static_cast<DSMergedGroupSubtotaller&>(m_group).getRanges().size())
                              : 1;
}

// Ranges are given as a first record number and a count. An index past the end returns
// NotSupported and leaves `first` and `count` untouched.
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

uint32_t DSTotallerNode::memoryChildCount() const
{
    const DSSubgroupNode* children = m_group.getSubgroupNode();
    return children ? children->getChildCount() : 0;
}

// Finds which spilled groups are children of this one and keeps the answer for the node's life.
// Any method that reads m_spilledCount or m_firstSpilled has to call this first, directly or
// through getChildCount().
void DSTotallerNode::countSpilledChildren() const
{
    if (m_spilledCounted)
        return;
    // Set before the early returns, so "none" is remembered as well.
    m_spilledCounted = true;
    DSSpilledPartner* spilled = m_totaller.getSpilledPartner();
    if (!spilled || m_group.getRecordCount() == 0 || m_path.depth >= DSGroupPath::MaxDepth)
        return;
    const uint32_t start = m_group.getFirstPosition();
    const DSSubgroupNode* children = m_group.getSubgroupNode();
    // Spilled children fill the positions from the group's start up to its first in-memory child.
    // For a group at 100 with 50 records and a first in-memory child at 130, the span is 100 to
    // 130. With no child in memory it is 100 to 150, and with a first child at 100 it is empty and
    // the partner is not asked.
    const uint32_t end = children && children->getChildCount() != 0 ? children->getChild(0)->getFirstPosition()
                                                                    : start + m_group.getRecordCount();
    if (start != end)
        spilled->countSpilledGroups(static_cast<uint16_t>(m_path.depth + 1), start, end, m_firstSpilled,
            m_spilledCount);
}

// Builds a temporary node for the parent so that its spilled children are counted by the same
// rule. That node's stored count is lost with it, so each call counts again.
uint32_t DSTotallerNode::parentSpilledCount() const
{
    const DSSubgroupNode* parent = m_group.getParentNode();
    if (!parent || m_path.depth == 0 || !m_totaller.hasSpilledPartner())
        return 0;
    DSGroupPath path = m_path;
    --path.depth;
    const DSTotallerNode owner(m_totaller, parent->getOwner(), path);
    owner.countSpilledChildren();
    return owner.m_spilledCount;
}

uint32_t DSTotallerNode::getChildCount() const
{
    countSpilledChildren();
    return m_spilledCount + memoryChildCount();
}

uint32_t DSTotallerNode::getChildNode(uint32_t index, std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    if (index >= getChildCount())
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
    // getChildCount() above has already filled m_spilledCount. This overload cannot express a
    // spilled group and refuses it; the DSTotallerNodeBase overload can.
    if (index < m_spilledCount)
        return ReportError(DSTotallerStatus::ChildNodeFailed, Status::NotSupported);
    DSGroupPath path = m_path;
    if (!path.push(index))
        return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
    // The path keeps the full index while the in-memory lookup uses the shifted one: with 3
    // spilled children, index 4 is in-memory child 1.
    return makeNode(m_totaller, *m_group.getSubgroupNode()->getChild(index - m_spilledCount), path, node);
}

// Finding no child is not a failure: the status is Ok and `node` stays null. Callers have to test
// both.
uint32_t DSTotallerNode::getChildNodeForPosition(uint32_t position, std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    const DSSubgroupNode* children = m_group.getSubgroupNode();
    if (!children || !m_group.contains(position))
        return Status::Ok;
    uint32_t index = 0;
    if (!children->findChildByPosition(position, index))
        return Status::Ok;
    // The search gave an index among in-memory children, which getChildNode() expects to be
    // counted after the spilled ones.
    countSpilledChildren();
    return getChildNode(m_spilledCount + index, node);
}

// Searches in-memory children only, so a group value held just by a spilled child yields Ok and no
// node.
uint32_t DSTotallerNode::getChildNodeForValue(const void* bytes, std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    const DSSubgroupNode* children = m_group.getSubgroupNode();
    uint32_t index = 0;
    if (!children || !bytes || !children->findChildByValues(bytes, index))
        return Status::Ok;
    countSpilledChildren();
    return getChildNode(m_spilledCount + index, node);
}

// Makes the node for another child of the same parent, where `index` counts the parent's spilled
// children too. A spilled or out-of-range index gives Ok and no node.
uint32_t DSTotallerNode::sibling(uint32_t index, std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    const DSSubgroupNode* parent = m_group.getParentNode();
    const uint32_t spilled = parentSpilledCount();
    // The test against `spilled` must come before the subtraction, which is unsigned and would
    // wrap. With 3 spilled and 2 in memory, index 2 is turned away here, 4 is in-memory child 1,
    // and 5 is past the end.
    if (!parent || m_path.depth == 0 || index < spilled || index - spilled >= parent->getChildCount())
        return Status::Ok;
    DSGroupPath path = m_path;
    path.indices[path.depth - 1] = index;
    return makeNode(m_totaller, *parent->getChild(index - spilled), path, node);
}

uint32_t DSTotallerNode::getNextSibling(std::unique_ptr<DSTotallerNode>& node) const
{
    return m_path.depth == 0 ? (node.reset(), Status::Ok) : sibling(m_path.indices[m_path.depth - 1] + 1, node);
}

uint32_t DSTotallerNode::getPreviousSibling(std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    // Index 0 has nothing before it, and subtracting 1 from it would wrap.
    if (m_path.depth == 0 || m_path.indices[m_path.depth - 1] == 0)
        return Status::Ok;
    return sibling(m_path.indices[m_path.depth - 1] - 1, node);
}

// Steps to the following group of the same depth, even under another parent. Within the parent it
// takes the next sibling; at the parent's end it looks up the group holding the first record after
// this one.
uint32_t DSTotallerNode::getNextGroup(std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    const DSSubgroupNode* parent = m_group.getParentNode();
    if (!parent || m_path.depth == 0)
        return Status::Ok;
    if (m_path.indices[m_path.depth - 1] + 1 < parentSpilledCount() + parent->getChildCount())
        return getNextSibling(node);
    // The last group of its level has none after it.
    const uint32_t next = m_group.getFirstPosition() + m_group.getRecordCount();
    // A group at 40 with 10 records continues at record 50; if the totaller has just 50 records,
    // there is no next group.
    if (next >= m_totaller.getRecordCount())
        return Status::Ok;
    return m_totaller.getNodeForRecord(m_path.depth, next, node);
}

uint32_t DSTotallerNode::getPreviousGroup(std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    if (m_path.depth == 0 || m_group.getFirstPosition() == 0 || m_group.getRecordCount() == 0)
        return Status::Ok;
    if (m_path.indices[m_path.depth - 1] > 0)
        return getPreviousSibling(node);
    // The record just before this group belongs to the group wanted: a group starting at 40 looks
    // up 39. The earlier test for position 0 keeps this subtraction from wrapping.
    return m_totaller.getNodeForRecord(m_path.depth, m_group.getFirstPosition() - 1, node);
}

namespace {

// Moves a finished node into the base-class pointer and passes the status through. `made` is a
// reference, so a call that fills it in the same argument list is complete before the move
// happens.
uint32_t handOut(uint32_t status, std::unique_ptr<DSTotallerNode>& made, std::unique_ptr<DSTotallerNodeBase>& node)
{
    node = std::move(made);
    return status;
}

} // namespace

uint32_t DSTotallerNode::getChildNode(uint32_t index, std::unique_ptr<DSTotallerNodeBase>& node) const
{
    node.reset();
    countSpilledChildren();
    if (index < m_spilledCount) {
        DSGroupPath path = m_path;
        if (!path.push(index))
            return ReportError(DSTotallerStatus::ChildNodeFailed, DSTotallerStatus::PathOutOfRange);
        // The partner numbers spilled groups across a whole level, so the child index is added to
        // the first one of this parent: first 7 and child 2 give group 9. A nonzero spilled count
        // can only have come from a partner, so the pointer needs no test.
        return m_totaller.getSpilledPartner()->makeSpilledNode(static_cast<uint16_t>(m_path.depth + 1),
            m_firstSpilled + index, path, node);
    }
    std::unique_ptr<DSTotallerNode> made;
    return handOut(getChildNode(index, made), made, node);
}

uint32_t DSTotallerNode::getChildNodeForPosition(uint32_t position, std::unique_ptr<DSTotallerNodeBase>& node) const
{
    node.reset();
    std::unique_ptr<DSTotallerNode> made;
    if (const uint32_t status = getChildNodeForPosition(position, made); status != Status::Ok || made)
        return handOut(status, made, node);
    // No in-memory child holds it: a spilled one may.
    countSpilledChildren();
    // The partner's search covers the whole level, so its answer counts only if it falls among
    // this group's own spilled children. The test for a zero count stands first because there may
    // be no partner to call.
    uint32_t index = 0;
    if (m_spilledCount == 0 || !m_group.contains(position) ||
        !m_totaller.getSpilledPartner()->findSpilledGroup(static_cast<uint16_t>(m_path.depth + 1), position, index) ||
        index < m_firstSpilled || index - m_firstSpilled >= m_spilledCount)
        return Status::Ok;
    return getChildNode(index - m_firstSpilled, node);
}

uint32_t DSTotallerNode::getNextSibling(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    // Spilled groups come before the in-memory ones: the next sibling of
    // an in-memory group is in memory too.
    std::unique_ptr<DSTotallerNode> made;
    return handOut(getNextSibling(made), made, node);
}

uint32_t DSTotallerNode::getPreviousSibling(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    // With a partner, the sibling before the first in-memory group may be spilled: with 3 spilled,
    // index 3 steps back to 2. The lowered path therefore goes to the partner, not to sibling(),
    // which would find nothing.
    node.reset();
    DSSpilledPartner* spilled = m_totaller.getSpilledPartner();
    if (!spilled) {
        std::unique_ptr<DSTotallerNode> made;
        return handOut(getPreviousSibling(made), made, node);
    }
    if (m_path.depth == 0 || m_path.indices[m_path.depth - 1] == 0)
        return Status::Ok;
    DSGroupPath path = m_path;
    --path.indices[path.depth - 1];
    return spilled->getNodeForPath(path, node);
}

uint32_t DSTotallerNode::getNextGroup(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    node.reset();
    DSSpilledPartner* spilled = m_totaller.getSpilledPartner();
    if (!spilled) {
        std::unique_ptr<DSTotallerNode> made;
        return handOut(getNextGroup(made), made, node);
    }
    // With a partner the move goes purely by record number, without the sibling shortcut of the
    // in-memory overload.
    const uint32_t next = m_group.getFirstPosition() + m_group.getRecordCount();
    if (m_path.depth == 0 || next >= m_totaller.getRecordCount())
        return Status::Ok;
    return spilled->getNodeForRecord(m_path.depth, next, node);
}

uint32_t DSTotallerNode::getPreviousGroup(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    node.reset();
    DSSpilledPartner* spilled = m_totaller.getSpilledPartner();
    if (!spilled) {
        std::unique_ptr<DSTotallerNode> made;
        return handOut(getPreviousGroup(made), made, node);
    }
    // Position 0 has no earlier record, and the lookup below would wrap to the highest number.
    if (m_path.depth == 0 || m_group.getFirstPosition() == 0 || m_group.getRecordCount() == 0)
        return Status::Ok;
    return spilled->getNodeForRecord(m_path.depth, m_group.getFirstPosition() - 1, node);
}

uint32_t DSTotallerNode::getParentNode(std::unique_ptr<DSTotallerNodeBase>& node) const
{
    node.reset();
    DSSpilledPartner* spilled = m_totaller.getSpilledPartner();
    if (!spilled) {
        std::unique_ptr<DSTotallerNode> made;
        return handOut(getParentNode(made), made, node);
    }
    if (m_path.depth == 0)
        return Status::Ok;
    // Dropping the last index names the parent; from depth 1 this leaves the empty path of the
    // report level.
    DSGroupPath path = m_path;
    --path.depth;
    return spilled->getNodeForPath(path, node);
}

uint32_t DSTotallerNode::copySummaryUnion(std::unique_ptr<DSSummaryUnion>& copy) const
{
    copy.reset(new (std::nothrow) DSSummaryUnion(m_group.getSummaries()));
    return copy ? Status::Ok : ReportError(Status::MemoryFull);
}

// The lookup's own status is dropped and Ok is returned in every case, so callers must test
// `value`, which is set to null beforehand.
uint32_t DSTotallerNode::getSummaryValue(const RDFieldDefinition* summary, const void*& value) const
{
    value = nullptr;
    (void)m_group.getSummaries().getResultPointer(summary, value);
    return Status::Ok;
}

uint32_t DSTotallerNode::putSummariesIntoRecord(
    const std::function<uint32_t(RDFieldDefinition* summary, const void* bytes)>& write) const
{
    return m_group.getSummaries().putResults(write);
}

uint16_t DSTotallerNode::getHierarchyLevel() const
{
    // The report level is not a group subtotaller, so it has to be answered before the cast below.
    if (m_group.getLevel() == 0)
        return 0;
    const int16_t level = static_cast<const DSGroupSubtotaller&>(m_group).getHierarchyLevel();
    // A negative level becomes 0; cast directly, -1 would come out as 65535.
    return level < 0 ? 0 : static_cast<uint16_t>(level);
}

uint32_t DSTotallerNode::getHierarchyChildCount() const
{
    return m_group.getLevel() == 0 ? 0 : static_cast<const DSGroupSubtotaller&>(m_group).getHierarchyChildCount();
}

// Works from the path alone, asking the totaller for the node one step up; the report itself
// yields Ok and no node.
uint32_t DSTotallerNode::getParentNode(std::unique_ptr<DSTotallerNode>& node) const
{
    node.reset();
    if (m_path.depth == 0)
        return Status::Ok;
    DSGroupPath path = m_path;
    --path.depth;
    return m_totaller.getNodeForPath(path, node);
}
