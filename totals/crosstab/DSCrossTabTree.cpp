/*
 * Each group holds either a node of sorted sub-groups or, at the last level, the summaries that
 * records are added to. A record goes down twice, once through the row groups to the columns under
 * the innermost row, and once through the grand total's own column groups. Completing the tree
 * then merges summaries upwards and gives outer row groups the merged columns of their members.
 * After that the header passes number the groups, and the cell pass uses those numbers to place
 * each union, so the three stages must run in this order.
 */
#include "totals/crosstab/DSCrossTabTree.h"

#include "data/records/DSRecord.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <new>

namespace {

// A missing value, a failed read and a value without bytes all come back as null, so callers treat
// them alike as no value.
const void* bytesOf(DSDataValue* value)
{
    const void* bytes = nullptr;
    if (!value || value->getValuePointer(bytes) != Status::Ok)
        return nullptr;
    return bytes;
}

// A new value of `field` over `value`'s bytes for a heading; none.
uint32_t headingValue(RDFieldDefinitionInterface* field, DSDataValue* value, DSCachedDataValue*& made)
{
    made = nullptr;
    auto* definition = dynamic_cast<RDFieldDefinition*>(field);
    const void* bytes = bytesOf(value);
    if (!definition || !bytes)
        return Status::Ok;
    return DSCachedDataValue::make(definition, bytes, made);
}

} // namespace

// ---- DSCrossTabGroupSubtotaller ----

DSCrossTabGroupSubtotaller::DSCrossTabGroupSubtotaller(DSCrossTabTotaller& totaller, uint16_t level)
    : m_totaller(totaller), m_level(level)
{
}

DSCrossTabGroupSubtotaller::~DSCrossTabGroupSubtotaller()
{
    if (m_held)
        m_held->release();
}

// Only a group at the last level sets up its summaries here; the others get a node for the next
// level and leave theirs empty until completeSummaries. With two row groupings and one column
// grouping, a group at level 1 gets a row node, one at level 2 a column node, and one at level 3
// no node.
uint32_t DSCrossTabGroupSubtotaller::initialize()
{
    if (m_level >= m_totaller.getLevelCount()) {
        if (const uint32_t status = m_summaries.initialize(m_totaller.getSummaryInfos()))
            return status;
        return Status::Ok;
    }
    const auto next = static_cast<uint16_t>(m_level + 1);
    m_node.reset(next > m_totaller.getRowLevelCount() ? new (std::nothrow) DSCrossTabColumnNode(m_totaller, next)
                                                       : new (std::nothrow) DSCrossTabGroupNode(m_totaller, next));
    return m_node ? Status::Ok : ReportError(Status::MemoryFull);
}

// The held value is the key that searches compare, so it must be set before the group enters a
// sorted list and not be changed there. Null bytes leave nothing held, which makes this the group
// of records without a value.
uint32_t DSCrossTabGroupSubtotaller::holdValue(RDFieldDefinition* field, const void* bytes)
{
    if (m_held) {
        m_held->release();
        m_held = nullptr;
    }
    if (!bytes || !field)
        return Status::Ok;
    DSCachedDataValue* made = nullptr;
    if (const uint32_t status = DSCachedDataValue::make(field, bytes, made))
        return status;
    m_held = made;
    // The group takes its own use of the new value; the destructor or the next holdValue releases
    // it.
    m_held->addRef();
    return Status::Ok;
}

const void* DSCrossTabGroupSubtotaller::getFirstValue() const
{
    return bytesOf(m_held);
}

// Only last-level groups add the record to their summaries. The groups on the way down merely pass
// it on, and their values come later from merging.
uint32_t DSCrossTabGroupSubtotaller::accumulateRecord(DSRecord& record)
{
    if (m_node)
        return m_node->routeRecord(record);
    const DSCrossTabSubtotalInfo* total = m_totaller.getInfo().getGrandTotalInfo();
    return total ? m_summaries.accumulateListed(record, total->getAccumulatedIndices(), false) : Status::Ok;
}

// For an innermost row group or a column group this is the node records were routed through, null
// at the last level. For an outer row group it is the rolled-up node, null until makeColumnNode
// has run.
DSCrossTabColumnNode* DSCrossTabGroupSubtotaller::getColumnNode() const
{
    if (m_level == m_totaller.getRowLevelCount() || m_level > m_totaller.getRowLevelCount())
        return dynamic_cast<DSCrossTabColumnNode*>(m_node.get());
    return m_rolledColumns.get();
}

// The node starts at the first column level whatever the group's own level is, so it can be merged
// with an innermost row's columns and walked beside the grand total's. A second call keeps the
// node already made.
uint32_t DSCrossTabGroupSubtotaller::makeColumnNode()
{
    if (!m_rolledColumns)
        m_rolledColumns.reset(new (std::nothrow)
                DSCrossTabColumnNode(m_totaller, static_cast<uint16_t>(m_totaller.getRowLevelCount() + 1)));
    return m_rolledColumns ? Status::Ok : ReportError(Status::MemoryFull);
}

// Works from the bottom up: each child is completed before its union is merged, so a group ends
// with the values of all last-level groups below it. A last-level group has nothing to merge, and
// one whose summaries were never set up is an error. Cancelling returns Ok with the merge
// unfinished.
uint32_t DSCrossTabGroupSubtotaller::completeSummaries()
{
    if (!m_node)
        return m_summaries.getState() == DSSummaryUnion::Empty ? ReportError(Status::NotSupported) : Status::Ok;
    if (const uint32_t status = m_summaries.initialize(m_totaller.getSummaryInfos()))
        return status;
    for (uint32_t i = 0; i < m_node->getChildCount(); ++i) {
        if (m_totaller.isCancelled())
            return Status::Ok;
        DSCrossTabGroupSubtotaller* child = m_node->getChild(i);
        if (const uint32_t status = child->completeSummaries())
            return status;
        if (const uint32_t status = m_summaries.mergeUnion(child->getSummaries()))
            return status;
    }
    return Status::Ok;
}

// Writes one heading at `index` and moves `index` on by one.
uint32_t DSCrossTabGroupSubtotaller::appendGroup(DSCrossTabGrid& grid, uint32_t& index, bool row)
{
    const DSCrossTabGroupSubtotalInfo* info = m_totaller.getGroupingInfo(m_level);
    DSCachedDataValue* values[3] = {};
    uint32_t status = Status::Ok;
    // The held value is the first group value's; the group-name value is
    // the record's, which a group does not keep.
    if (info)
        status = headingValue(info->getFirstGroupValueField(), m_held, values[0]);
    const CString empty;
    if (!status) {
        const auto at = static_cast<uint16_t>(index);
        status = row ? grid.setRowAt(m_level, values[0], values[1], values[2], at, false, empty, empty, empty)
                     : grid.setColumnAt(m_level, values[0], values[1], values[2], at, false, empty, empty, empty);
    }
    // placeCells finds the group's row or column by this number, so it must be the very position
    // the heading was written to.
    m_gridIndex = index++;
    return status ? ReportError(status) : Status::Ok;
}

// A row group A with members x and y gets the indexes x 0, y 1 and A 2. The descent stops at the
// innermost row level, because the nodes below it hold columns.
uint32_t DSCrossTabGroupSubtotaller::addGridGroups(DSCrossTabGrid& grid, uint32_t& index)
{
    // Sub-groups first, so that each group follows its members.
    if (m_node && m_level < m_totaller.getRowLevelCount())
        for (uint32_t i = 0; i < m_node->getChildCount() && !m_totaller.isCancelled(); ++i)
            if (const uint32_t status = m_node->getChild(i)->addGridGroups(grid, index))
                return status;
    return appendGroup(grid, index, true);
}

namespace {

// The cells of `columns` (a row group's) in row `row`, walked in step with
// the grand total's `reference`: matching groups by value, sub-columns
// before their total.
uint32_t placeColumnCells(DSCrossTabGrid& grid, DSCrossTabTotaller& totaller, DSCrossTabGroupNode* columns,
    DSCrossTabGroupNode* reference, uint32_t row)
{
    if (!columns || !reference)
        return Status::Ok;
    // The position is kept from one reference group to the next, so each list is walked once. This
    // relies on both being sorted by the same comparison.
    uint32_t at = 0;
    for (uint32_t i = 0; i < reference->getChildCount() && !totaller.isCancelled(); ++i) {
        DSCrossTabGroupSubtotaller* total = reference->getChild(i);
        DSCrossTabGroupSubtotaller* own = nullptr;
        // Both lists are in the level's order: the match is at or after the
        // last one.
        while (at < columns->getChildCount()) {
            // Suppose the row has A and C, and the reference A, B and C. A matches; for B the walk
            // passes A and stops at C, which is greater, so B gets no cell; C then matches.
            const int32_t order = reference->compareValue(*columns->getChild(at), total->getFirstValue());
            if (order == 0)
                own = columns->getChild(at);
            if (order >= 0)
                break;
            ++at;
        }
        if (!own)
            continue;
        // Sub-columns are matched within the matched pair only, so equal sub-values under
        // different outer columns stay apart.
        if (const uint32_t status = placeColumnCells(grid, totaller, own->getNode(), total->getNode(), row))
            return status;
        // The column index is the reference group's. The header pass numbers only the grand
        // total's column groups, so the index in `own` was never set.
        if (const uint32_t status = grid.addCell(static_cast<uint16_t>(row),
                static_cast<uint16_t>(total->getGridIndex()), &own->getSummaries()))
            return status;
    }
    return Status::Ok;
}

} // namespace

uint32_t DSCrossTabGroupSubtotaller::placeCells(DSCrossTabGrid& grid, DSCrossTabColumnNode* reference, uint32_t& row,
    uint32_t& column)
{
    // Members are placed before their group because they have the lower row indexes, just as
    // addGridGroups numbered them.
    if (m_node && m_level < m_totaller.getRowLevelCount())
        if (const uint32_t status = m_node->placeNodeCells(grid, reference, row, column))
            return status;
    if (m_totaller.isCancelled())
        return Status::Ok;
    // Rows in ascending index: a row without cells still moves the row
    // being filled.
    if (const uint32_t status = grid.addCell(static_cast<uint16_t>(m_gridIndex), 0, nullptr))
        return status;
    if (const uint32_t status = placeColumnCells(grid, m_totaller, getColumnNode(), reference, m_gridIndex))
        return status;
    ++row;
    // The last column is the row's total over all columns, and its value is the group's own union,
    // not a sum of the cells just placed.
    return grid.addCell(static_cast<uint16_t>(m_gridIndex), static_cast<uint16_t>(grid.getColumnCount() - 1),
        &m_summaries);
}

// ---- DSCrossTabColumnSubtotaller ----

uint32_t DSCrossTabColumnSubtotaller::addGridGroups(DSCrossTabGrid& grid, uint32_t& index)
{
    if (m_node)
        for (uint32_t i = 0; i < m_node->getChildCount() && !m_totaller.isCancelled(); ++i)
            if (const uint32_t status = m_node->getChild(i)->addGridGroups(grid, index))
                return status;
    return appendGroup(grid, index, false);
}

// Fills the grand-total row, whose number the caller passes in `row`. These are the groups the
// header pass numbered, so their own indexes serve and no reference is needed.
uint32_t DSCrossTabColumnSubtotaller::placeCells(DSCrossTabGrid& grid, DSCrossTabColumnNode*, uint32_t& row,
    uint32_t& column)
{
    if (m_node)
        for (uint32_t i = 0; i < m_node->getChildCount() && !m_totaller.isCancelled(); ++i)
            if (const uint32_t status = m_node->getChild(i)->placeCells(grid, nullptr, row, column))
                return status;
    ++column;
    return grid.addCell(static_cast<uint16_t>(row), static_cast<uint16_t>(m_gridIndex), &m_summaries);
}

// A column group spans its sub-columns and its own total: with three last-level groups below it, 3
// + 1 = 4. The stored span is capped at 65535, while the full number is added to `count`.
void DSCrossTabColumnSubtotaller::countColumns(uint32_t& count)
{
    uint32_t span = 1;
    if (auto* node = dynamic_cast<DSCrossTabColumnNode*>(m_node.get())) {
        uint32_t below = 0;
        node->countNodeColumns(below);
        span += below;
    }
    m_columnCount = static_cast<uint16_t>(span > 0xFFFF ? 0xFFFF : span);
    count += span;
}

// ---- DSCrossTabGroupNode ----

RDFieldDefinition* DSCrossTabGroupNode::groupField() const
{
    const DSCrossTabGroupSubtotalInfo* info = m_totaller.getGroupingInfo(m_level);
    return info ? dynamic_cast<RDFieldDefinition*>(info->getFirstGroupValueField()) : nullptr;
}

DSCrossTabGroupSubtotaller* DSCrossTabGroupNode::createChild()
{
    // A node's level is that of its children, so the child takes it unchanged.
    return new (std::nothrow) DSCrossTabGroupSubtotaller(m_totaller, m_level);
}

DSCrossTabGroupSubtotaller* DSCrossTabColumnNode::createChild()
{
    // Children of this kind write column headings where the base kind writes rows, and
    // countNodeColumns depends on each child of a column node being one.
    return new (std::nothrow) DSCrossTabColumnSubtotaller(m_totaller, m_level);
}

// The child's value is the left operand: a negative result means that the child comes before
// `bytes`.
int32_t DSCrossTabGroupNode::compareValue(const DSCrossTabGroupSubtotaller& child, const void* bytes) const
{
    return m_totaller.compareValues(m_level, child.getFirstValue(), bytes);
}

// A binary search over the sorted children that gives the insertion place when nothing matches.
// Take 10, 20 and 30, with 10 found last, and a search for 25: 10 is too small, 30 too large, 20
// too small, and `index` ends at 2. An empty list gives index 0.
DSCrossTabGroupSubtotaller* DSCrossTabGroupNode::findChildByValues(const void* bytes, uint32_t& index) const
{
    uint32_t lower = 0;
    uint32_t upper = getChildCount();
    // Records of one group tend to come together: the last child found is
    // probed first.
    uint32_t probe = m_lastFound < upper ? m_lastFound : upper / 2;
    while (lower < upper) {
        const int32_t order = compareValue(*m_children[probe], bytes);
        if (order == 0) {
            index = probe;
            m_lastFound = probe;
            return m_children[probe].get();
        }
        if (order < 0)
            lower = probe + 1;
        else
            upper = probe;
        probe = (lower + upper) / 2;
    }
    index = lower;
    return nullptr;
}

// `index` must come from a findChildByValues that found nothing; any other place would break the
// order that the searches need.
uint32_t DSCrossTabGroupNode::insertChild(const void* bytes, uint32_t index, DSCrossTabGroupSubtotaller*& made)
{
    made = nullptr;
    std::unique_ptr<DSCrossTabGroupSubtotaller> child(createChild());
    if (!child)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = child->holdValue(groupField(), bytes))
        return status;
    // The child is made ready before it is inserted, so a failure up to here leaves the list as it
    // was.
    if (const uint32_t status = child->initialize())
        return status;
    try {
        // Inserting moves the owning pointers but not the groups themselves, so the group pointers
        // kept in m_routedTexts stay valid.
        m_children.insert(m_children.begin() + index, std::move(child));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    m_lastFound = index;
    made = m_children[index].get();
    return Status::Ok;
}

// Finds or makes the child for the record's value and passes the record on to it. Records without
// a value share one child, and without a group field all records go to a single child.
uint32_t DSCrossTabGroupNode::routeRecord(DSRecord& record)
{
    const void* bytes = nullptr;
    RDFieldDefinition* field = groupField();
    if (field) {
        DSFieldDataValue* value = nullptr;
        if (const uint32_t status = record.getFieldValue(field, value))
            return status;
        bytes = bytesOf(value);
    }
    const bool text = bytes && IsStringValueType(field->getValueType());
    // This buffer must live as long as `routed`, which may be a view into it.
    std::u16string copy;
    const std::u16string_view routed = text ? std::u16string_view(AlignedStringValue(bytes, copy)) : std::u16string_view();
    if (text) {
        // An exact text seen before goes straight to its group without any collating comparison.
        // Different spellings that the level compares as equal each get an entry, and these lead
        // to the same group.
        auto found = m_routedTexts.find(routed);
        if (found != m_routedTexts.end())
            return found->second->accumulateRecord(record);
    }
    uint32_t index = 0;
    DSCrossTabGroupSubtotaller* target = findChildByValues(bytes, index);
    if (!target)
        if (const uint32_t status = insertChild(bytes, index, target))
            return status;
    if (text) {
        try {
            // The key is a string of its own, because a view would not keep the text alive beyond
            // this record.
            m_routedTexts.emplace(std::u16string(routed), target);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    return target->accumulateRecord(record);
}

// Adds the groups of `other` to this node by value and leaves `other` unchanged: values in both
// are merged, new ones inserted in order. Merging A and C into A and B gives A, B and C, with only
// A's summaries combined.
uint32_t DSCrossTabGroupNode::mergeNode(const DSCrossTabGroupNode& other)
{
    for (uint32_t i = 0; i < other.getChildCount(); ++i) {
        if (m_totaller.isCancelled())
            return Status::Ok;
        DSCrossTabGroupSubtotaller* source = other.getChild(i);
        uint32_t index = 0;
        // The search runs again for each source group, since an insertion shifts the positions
        // after it.
        DSCrossTabGroupSubtotaller* target = findChildByValues(source->getFirstValue(), index);
        if (!target) {
            if (const uint32_t status = insertChild(source->getFirstValue(), index, target))
                return status;
            // Its summaries come from the merges alone.
            if (target->getSummaries().getState() == DSSummaryUnion::Empty)
                if (const uint32_t status = target->getSummaries().initialize(m_totaller.getSummaryInfos()))
                    return status;
        }
        if (DSCrossTabGroupNode* below = source->getNode()) {
            // A source with sub-columns needs a target that can take them; a target without a node
            // is reported, so that they are not silently lost.
            if (!target->getNode())
                return ReportError(Status::NotSupported);
            if (const uint32_t status = target->getNode()->mergeNode(*below))
                return status;
        }
        if (const uint32_t status = target->getSummaries().mergeUnion(source->getSummaries()))
            return status;
    }
    return Status::Ok;
}

uint32_t DSCrossTabGroupNode::placeNodeCells(DSCrossTabGrid& grid, DSCrossTabColumnNode* reference, uint32_t& row,
    uint32_t& column)
{
    for (uint32_t i = 0; i < getChildCount() && !m_totaller.isCancelled(); ++i)
        if (const uint32_t status = m_children[i]->placeCells(grid, reference, row, column))
            return status;
    return Status::Ok;
}

// Each row group counts as one row, and the innermost ones are not entered, as only columns lie
// below them. Two outer groups with two members and one member give 2 + 3 = 5 rows; the grand
// total is not among them.
void DSCrossTabGroupNode::countRows(uint32_t& count) const
{
    for (const auto& child : m_children) {
        ++count;
        if (child->getLevel() < m_totaller.getRowLevelCount() && child->getNode())
            child->getNode()->countRows(count);
    }
}

void DSCrossTabColumnNode::countNodeColumns(uint32_t& count)
{
    // The node's own sum is kept apart from `count`, which may already hold other columns, so that
    // the stored width is this node's alone.
    uint32_t sum = 0;
    for (const auto& child : m_children)
        static_cast<DSCrossTabColumnSubtotaller&>(*child).countColumns(sum);
    m_columnCount = static_cast<uint16_t>(sum > 0xFFFF ? 0xFFFF : sum);
    count += sum;
}

// ---- DSCrossTabSubtotaller ----

DSCrossTabSubtotaller::~DSCrossTabSubtotaller() = default;

// Row groups start at level 1 and the grand total's column groups right after the row levels, at
// level 3 when there are two row groupings. The summaries are set up now only if there are no
// groupings; otherwise they stay empty, and completeTree takes that as the sign to merge.
uint32_t DSCrossTabSubtotaller::initialize()
{
    const uint16_t rows = m_totaller.getRowLevelCount();
    const uint16_t levels = m_totaller.getLevelCount();
    if (rows > 0) {
        m_rows.reset(new (std::nothrow) DSCrossTabGroupNode(m_totaller, 1));
        if (!m_rows)
            return ReportError(Status::MemoryFull);
    }
    if (levels > rows) {
        m_columns.reset(new (std::nothrow) DSCrossTabColumnNode(m_totaller, static_cast<uint16_t>(rows + 1)));
        if (!m_columns)
            return ReportError(Status::MemoryFull);
    }
    if (levels == 0)
        return m_summaries.initialize(m_totaller.getSummaryInfos());
    return Status::Ok;
}

uint32_t DSCrossTabSubtotaller::accumulateRecord(DSRecord& record)
{
    // With rows, the record first reaches the cell where its innermost row and its columns cross.
    // It is added to the grand total directly only when there are neither rows nor columns.
    if (m_rows) {
        if (const uint32_t status = m_rows->routeRecord(record))
            return status;
    } else if (!m_columns) {
        const DSCrossTabSubtotalInfo* total = m_totaller.getInfo().getGrandTotalInfo();
        if (total)
            if (const uint32_t status = m_summaries.accumulateListed(record, total->getAccumulatedIndices(), false))
                return status;
    }
    // The grand-total row has a column group for every column value.
    return m_columns ? m_columns->routeRecord(record) : Status::Ok;
}

// Works from the innermost rows outwards, so that a member's columns are already merged when its
// group takes them over.
uint32_t DSCrossTabSubtotaller::rollUpColumns(DSCrossTabGroupSubtotaller& group)
{
    // An innermost row group's columns are its own; above it they are the
    // merge of its members'.
    if (group.getLevel() >= m_totaller.getRowLevelCount() || !group.getNode())
        return Status::Ok;
    if (m_totaller.getLevelCount() == m_totaller.getRowLevelCount())
        return Status::Ok;
    // The node must exist before the loop, because getColumnNode on an outer row group returns
    // null until then.
    if (const uint32_t status = group.makeColumnNode())
        return status;
    for (uint32_t i = 0; i < group.getNode()->getChildCount() && !m_totaller.isCancelled(); ++i) {
        DSCrossTabGroupSubtotaller* member = group.getNode()->getChild(i);
        if (const uint32_t status = rollUpColumns(*member))
            return status;
        // A member at the innermost level offers the node its records went through, one further
        // out the node rolled up in the call just made.
        if (DSCrossTabColumnNode* columns = member->getColumnNode())
            if (const uint32_t status = group.getColumnNode()->mergeNode(*columns))
                return status;
    }
    return Status::Ok;
}

// Summaries are completed in all row groups before any columns are rolled up, because mergeNode
// copies nothing up from unfinished levels: it merges the unions of column groups as it finds
// them.
uint32_t DSCrossTabSubtotaller::completeTree()
{
    if (m_rows) {
        for (uint32_t i = 0; i < m_rows->getChildCount() && !m_totaller.isCancelled(); ++i)
            if (const uint32_t status = m_rows->getChild(i)->completeSummaries())
                return status;
        for (uint32_t i = 0; i < m_rows->getChildCount() && !m_totaller.isCancelled(); ++i)
            if (const uint32_t status = rollUpColumns(*m_rows->getChild(i)))
                return status;
    }
    if (m_columns)
        for (uint32_t i = 0; i < m_columns->getChildCount() && !m_totaller.isCancelled(); ++i)
            if (const uint32_t status = m_columns->getChild(i)->completeSummaries())
                return status;
    if (m_summaries.getState() != DSSummaryUnion::Empty)
        return Status::Ok;
    if (const uint32_t status = m_summaries.initialize(m_totaller.getSummaryInfos()))
        return status;
    // Rows and columns each hold every record, so the grand total is merged from one side only;
    // taking both would count each record twice.
    DSCrossTabGroupNode* node = m_rows ? m_rows.get() : m_columns.get();
    for (uint32_t i = 0; node && i < node->getChildCount(); ++i)
        if (const uint32_t status = m_summaries.mergeUnion(node->getChild(i)->getSummaries()))
            return status;
    return Status::Ok;
}

// One index runs through all the outer groups. When the pass is not cancelled it ends at the grand
// total's row, for which no heading is added here.
uint32_t DSCrossTabSubtotaller::addRowGroups(DSCrossTabGrid& grid, uint32_t& index)
{
    for (uint32_t i = 0; m_rows && i < m_rows->getChildCount() && !m_totaller.isCancelled(); ++i)
        if (const uint32_t status = m_rows->getChild(i)->addGridGroups(grid, index))
            return status;
    return Status::Ok;
}

uint32_t DSCrossTabSubtotaller::addColumnGroups(DSCrossTabGrid& grid, uint32_t& index)
{
    for (uint32_t i = 0; m_columns && i < m_columns->getChildCount() && !m_totaller.isCancelled(); ++i)
        if (const uint32_t status = m_columns->getChild(i)->addGridGroups(grid, index))
            return status;
    return Status::Ok;
}

// The grand-total row is filled first, then its corner cell in the last column, then the row
// groups from the top. Both header passes must have run, since each cell is addressed by a group's
// remembered index.
uint32_t DSCrossTabSubtotaller::placeCells(DSCrossTabGrid& grid)
{
    uint32_t row = static_cast<uint32_t>(grid.getRowCount() - 1);
    uint32_t column = 0;
    for (uint32_t i = 0; m_columns && i < m_columns->getChildCount() && !m_totaller.isCancelled(); ++i)
        if (const uint32_t status = m_columns->getChild(i)->placeCells(grid, nullptr, row, column))
            return status;
    if (const uint32_t status = grid.addCell(static_cast<uint16_t>(row),
            static_cast<uint16_t>(grid.getColumnCount() - 1), &m_summaries))
        return status;
    uint32_t rowCounter = 0;
    column = 0;
    // The grand total's columns go along as the reference, because they carry the column indexes
    // and include each column value found in any row.
    return m_rows ? m_rows->placeNodeCells(grid, m_columns.get(), rowCounter, column) : Status::Ok;
}

uint32_t DSCrossTabSubtotaller::countRows() const
{
    // The count starts at 1 for the grand total, so a tree without any records still gives one
    // row.
    uint32_t count = 1;
    if (m_rows)
        m_rows->countRows(count);
    return count;
}

uint32_t DSCrossTabSubtotaller::countColumns() const
{
    uint32_t count = 1;
    // Counting also stores the span of each column group and node on the way, although this method
    // itself is const.
    if (m_columns)
        m_columns->countNodeColumns(count);
    return count;
}
