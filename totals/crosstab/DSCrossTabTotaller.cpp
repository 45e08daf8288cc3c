/*
 * Records are folded into a tree of row and column groups, and the completed tree is turned into
 * one grid. initialize makes an empty tree, accumulateRecord filters a record and routes it down,
 * and buildGrid completes the tree, hands this object to the grid as its source and then drops the
 * tree. The source methods pass counts, headers and cells on from the tree's root, so they need a
 * tree that still exists. The groups take their order from compareValues and their summaries from
 * the grand total's list.
 */
#include "totals/crosstab/DSCrossTabTotaller.h"

#include "data/records/DSRecord.h"
#include "data/values/CompareDataValues.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/CSStatusSink.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/crosstab/DSCrossTabTree.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <cstring>
#include <new>
#include <string_view>

DSCrossTabTotaller::DSCrossTabTotaller(const DSCrossTabTotallerInfo& info) : m_info(info)
{
    // The row groupings' sorts and cuts, as their group options hold them.
    for (uint16_t level = 1; level <= m_info.getRowCount(); ++level) {
        DSCrossTabRowSorting sorting;
        if (const DSCrossTabGroupSubtotalInfo* grouping = m_info.getGroupingInfo(level)) {
            const RDGroupOptions& options = grouping->getGroupOptions();
            sorting.pairs = options.getSortKeys();
            // A count of zero or less is stored as 0, so a negative number cannot turn into a
            // large unsigned one: -1 would otherwise become 65535.
            sorting.topN = static_cast<uint16_t>(options.getTopN() > 0 ? options.getTopN() : 0);
            sorting.discardOthers = static_cast<uint16_t>(options.getDiscardOthers());
            sorting.includeTies = static_cast<uint16_t>(options.getTopNWord());
            sorting.topPercentage = options.getTopNPercent();
        }
        // A level without grouping info still gets its default entry. The position in the list is
        // the level less one, and getRowSorting relies on that.
        m_sortings.push_back(sorting);
    }
}

DSCrossTabTotaller::~DSCrossTabTotaller()
{
    // The use of the grid is given up here unless takeGrid(true) has handed it to the caller and
    // cleared the pointer.
    if (m_grid)
        m_grid->release();
}

CSObject* DSCrossTabTotaller::getFinishedGridObject() const
{
    return m_grid;
}

uint16_t DSCrossTabTotaller::getRowLevelCount() const
{
    return m_info.getRowCount();
}

uint16_t DSCrossTabTotaller::getLevelCount() const
{
    return m_info.getGroupingCount();
}

const DSCrossTabGroupSubtotalInfo* DSCrossTabTotaller::getGroupingInfo(uint16_t level) const
{
    return m_info.getGroupingInfo(level);
}

DSSummaryInfoList* DSCrossTabTotaller::getSummaryInfos() const
{
    const DSCrossTabSubtotalInfo* total = m_info.getGrandTotalInfo();
    // Each summary union in the tree is initialised from this one list, which is what lets a
    // group's union be merged into that of the group above it.
    return total ? total->getSummaryInfos() : nullptr;
}

namespace {

// Record buffers pack their values: a text may start at an odd address, so
// its characters are copied out one by one.
bool sameText(const void* left, const void* right)
{
    // Both texts must end in a zero unit. The walk stops at the first difference, so it never
    // passes the end of the shorter one: "AB" against "ABC" ends at the third unit, 0 against C.
    const auto* one = static_cast<const unsigned char*>(left);
    const auto* other = static_cast<const unsigned char*>(right);
    for (size_t at = 0;; at += sizeof(char16_t)) {
        char16_t first = 0;
        char16_t second = 0;
        std::memcpy(&first, one + at, sizeof first);
        std::memcpy(&second, other + at, sizeof second);
        if (first != second)
            return false;
        if (first == 0)
            return true;
    }
}

} // namespace

// The sign tells which value comes first in the level's order, and the tree's sorted child lists
// and searches depend on it staying the same while records are read. The swap comes before the
// test for absent values, so a missing value sorts first in an ascending grouping and last in a
// descending one.
int32_t DSCrossTabTotaller::compareValues(uint16_t level, const void* left, const void* right) const
{
    const DSCrossTabGroupSubtotalInfo* info = getGroupingInfo(level);
    const auto* field = info ? dynamic_cast<const RDFieldDefinition*>(info->getFirstGroupValueField()) : nullptr;
    // A descending grouping orders from the largest value down.
    if (info && info->getSortDirection() == RDGroupOptions::Descending)
        std::swap(left, right);
    if (!left || !right)
        return left == right ? 0 : (left ? 1 : -1);
    const int32_t type = field ? field->getValueType() : 0;
    // A text equal to itself needs no collation.
    if (IsStringValueType(type) && sameText(left, right))
        return 0;
    const DSTotallerInfo* owner = m_info.getOwner();
    return CompareDataValues(left, right, type, info ? info->getCondition() : 0, 0,
        owner ? owner->getCompareRoutine() : nullptr, owner ? owner->getCompareContext() : 0);
}

// The new root is stored only after its own initialize has succeeded. After a failure there is no
// tree, and accumulateRecord and buildGrid answer NotSupported.
uint32_t DSCrossTabTotaller::initialize(DSTotaller* owner)
{
    m_owner = owner;
    m_root.reset();
    std::unique_ptr<DSCrossTabSubtotaller> root(new (std::nothrow) DSCrossTabSubtotaller(*this));
    if (!root)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = root->initialize())
        return status;
    m_root = std::move(root);
    return Status::Ok;
}

// One discarding level that rejects the record is enough to end the loop. A level without an order
// field, or a record without a value in it, does not reject anything.
uint32_t DSCrossTabTotaller::passesDiscardFilter(DSRecord& record, bool& keep) const
{
    keep = true;
    const DSCrossTabSubtotalInfo* total = m_info.getGrandTotalInfo();
    if (!total)
        return Status::Ok;
    const CSDWordArray& levels = total->getDiscardingLevels();
    for (int32_t i = 0; i < levels.getSize() && keep; ++i) {
        const DSCrossTabGroupSubtotalInfo* grouping = getGroupingInfo(static_cast<uint16_t>(levels.getAt(i)));
        auto* order = grouping ? dynamic_cast<RDFieldDefinition*>(grouping->getSpecifiedOrderField()) : nullptr;
        if (!order)
            continue;
        DSFieldDataValue* value = nullptr;
        if (const uint32_t status = record.getFieldValue(order, value))
            return status;
        const void* bytes = nullptr;
        if (!value || value->getValuePointer(bytes) != Status::Ok || !bytes)
            continue;
        // Named groups are numbered below zero; the others are not.
        double number = 0.0;
        // The bytes are copied into a double because they may not be aligned for one. An order
        // number of -2 keeps the record, while 0 or 3 leaves it out.
        std::memcpy(&number, bytes, sizeof number);
        keep = number < 0.0;
    }
    return Status::Ok;
}

// A record that is filtered out still returns Ok, so the status does not tell whether it was
// counted. Once buildGrid has used up the tree, initialize must run again before more records are
// taken.
uint32_t DSCrossTabTotaller::accumulateRecord(DSRecord& record)
{
    if (!m_root)
        return ReportError(Status::NotSupported);
    bool keep = true;
    if (const uint32_t status = passesDiscardFilter(record, keep))
        return status;
    return keep ? m_root->accumulateRecord(record) : Status::Ok;
}

// An Ok status does not promise a grid, because a cancelled run also returns Ok and leaves m_grid
// empty. Any grid still held from an earlier run is released first.
uint32_t DSCrossTabTotaller::buildGrid(const DSGridObjectView* gridObject)
{
    if (!m_root)
        return ReportError(Status::NotSupported);
    if (m_grid) {
        m_grid->release();
        m_grid = nullptr;
    }
    if (isCancelled())
        return Status::Ok;
    // Sums and rolled-up columns must be complete before the grid is built, since placing the
    // cells reads them and does not compute them.
    if (const uint32_t status = m_root->completeTree())
        return status;
    auto* grid = new (std::nothrow) DSCrossTabGrid(gridObject);
    if (!grid)
        return ReportError(Status::MemoryFull);
    grid->setSummaryInfoList(getSummaryInfos());
    const uint32_t status = grid->build(*this);
    // The tree goes whether or not the build succeeded, so a failed build cannot be repeated
    // without reading the records again.
    m_root.reset();
    if (status || isCancelled()) {
        grid->release();
        return status;
    }
    m_grid = grid;
    return Status::Ok;
}

namespace {

// `made` is set only when the totaller is fully initialised; on a failure the half-made one is
// deleted and `made` is left as it was. The totaller keeps a reference to `info`.
uint32_t makeLevelCrossTab(const DSCrossTabTotallerInfo& info, DSTotaller& owner,
    std::unique_ptr<DSLevelCrossTab>& made)
{
    std::unique_ptr<DSCrossTabTotaller> totaller(new (std::nothrow) DSCrossTabTotaller(info));
    if (!totaller)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = totaller->initialize(&owner))
        return status;
    made = std::move(totaller);
    return Status::Ok;
}

} // namespace

void InstallDSCrossTabTotaller()
{
    SetDSLevelCrossTabMaker(&makeLevelCrossTab);
}

DSCrossTabGrid* DSCrossTabTotaller::takeGrid(bool clear)
{
    // With `clear` the use passes to the caller, and neither the destructor nor the next buildGrid
    // releases it. Without it the totaller keeps its use, and the next buildGrid gives that up.
    DSCrossTabGrid* grid = m_grid;
    if (clear)
        m_grid = nullptr;
    return grid;
}

uint32_t DSCrossTabTotaller::countGridRows() const
{
    // While there is a tree the count is at least 1, for the grand total; 0 means that there is no
    // tree.
    return m_root ? m_root->countRows() : 0;
}

uint32_t DSCrossTabTotaller::countGridColumns() const
{
    return m_root ? m_root->countColumns() : 0;
}

uint32_t DSCrossTabTotaller::createColumnHeaders(DSCrossTabGrid& grid)
{
    if (m_sink)
        m_sink->statusStart();
    // Numbering starts at 0 and each group remembers the index it gets. fillCells addresses its
    // cells by these indexes, so both header passes must come before it.
    uint32_t index = 0;
    return m_root ? m_root->addColumnGroups(grid, index) : ReportError(Status::NotSupported);
}

uint32_t DSCrossTabTotaller::createRowHeaders(DSCrossTabGrid& grid)
{
    if (m_sink)
        m_sink->statusStart();
    uint32_t index = 0;
    return m_root ? m_root->addRowGroups(grid, index) : ReportError(Status::NotSupported);
}

uint32_t DSCrossTabTotaller::fillCells(DSCrossTabGrid& grid)
{
    if (m_sink)
        m_sink->statusStart();
    return m_root ? m_root->placeCells(grid) : ReportError(Status::NotSupported);
}

int32_t DSCrossTabTotaller::getRowGroupingCount() const
{
    return m_info.getRowCount();
}

const DSCrossTabRowSorting* DSCrossTabTotaller::getRowSorting(int32_t grouping) const
{
    // Groupings are numbered from 1: grouping 1 reads element 0, and 0 or a number past the last
    // row grouping gives null.
    return grouping >= 1 && static_cast<size_t>(grouping) <= m_sortings.size()
               ? &m_sortings[static_cast<size_t>(grouping - 1)]
               : nullptr;
}

const RDFieldDefinition* DSCrossTabTotaller::getSortSummaryField(uint32_t number) const
{
    const DSSummaryInfoList* infos = getSummaryInfos();
    if (!infos || number >= infos->getSize())
        return nullptr;
    return infos->getAt(static_cast<uint16_t>(number))->getSummaryFieldDefinition();
}

DSCrossTabSummaryPercentage DSCrossTabTotaller::getSummaryPercentage(uint16_t index) const
{
    DSCrossTabSummaryPercentage percentage;
    const DSSummaryInfoList* infos = getSummaryInfos();
    const DSSummaryInfo* info = infos && index < infos->getSize() ? infos->getAt(index) : nullptr;
    const auto* summary =
        info ? dynamic_cast<const RDSummaryFieldDefinitionBase*>(info->getSummaryFieldDefinition()) : nullptr;
    if (!summary)
        return percentage;
    // A cross-tab summary's percentage direction says whether it is of a
    // row's level (down the columns) or of a column's (along the rows), its
    // percentage group the level that counts as 100.
    const uint32_t direction = summary->getCrossTabPercentageDirection();
    if (direction == 0)
        return percentage;
    percentage.kind =
        direction == 1 ? DSCrossTabSummaryPercentage::DownColumns : DSCrossTabSummaryPercentage::AlongRows;
    // Column groupings are numbered after the row groupings in the grid.
    const int32_t base = summary->getPercentageGroupNumber();
    // With two row groupings, percentage group 1 along the rows becomes level 3, the first column
    // level, while down the columns it stays level 1. A group number of 0 gives level 0 in both
    // directions, without the row groupings added.
    const int32_t before = percentage.kind == DSCrossTabSummaryPercentage::AlongRows ? getRowGroupingCount() : 0;
    percentage.baseLevel = static_cast<uint16_t>(base > 0 ? before + base : 0);
    return percentage;
}

uint32_t GetGridCellDataValue(const RDGroupOptions& options, DSDataValue* first, DSDataValue* second,
    DSDataValue* groupName, DSCachedDataValue*& value)
{
    value = nullptr;
    // In specified order there is no falling back: when `second` is missing the result is no
    // value, even if a group name or first value is at hand.
    DSDataValue* chosen = options.getSortDirection() == RDGroupOptions::SpecifiedOrder ? second
                                                                                       : (groupName ? groupName : first);
    const void* bytes = nullptr;
    if (!chosen || chosen->getValuePointer(bytes) != Status::Ok || !bytes)
        return Status::Ok;
    // The value is bound to the group-name field when there is one of the
    // value's type: the bytes are read as that field's.
    RDFieldDefinition* own = chosen->getFieldDefinition();
    auto* field = dynamic_cast<RDFieldDefinition*>(options.getGroupNameField());
    if (!field || (own && field->getValueType() != own->getValueType()))
        field = own;
    DSCachedDataValue* made = nullptr;
    if (const uint32_t status = DSCachedDataValue::make(field, bytes, made))
        return status == Status::MemoryFull ? status : ReportError(Status::MemoryFull, status);
    made->addRef();
    value = made;
    return Status::Ok;
}
