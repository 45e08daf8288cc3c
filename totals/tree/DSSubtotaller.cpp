/*
 * Builds and reads a tree of record groups. Each record enters at the outermost group and passes
 * down one group a level; a node picks or makes the child group that matches the record's values,
 * and the groups on the way count and summarise it. Closing runs from the deepest group outward,
 * because outer groups merge results of inner ones. Groups are then given ranges of record numbers
 * and of positions, which the locating methods search. Setup has to succeed before records are
 * taken, and ranges have to be assigned before positions are looked up. Failures travel up as
 * status codes, with Status::Ok meaning success.
 */
#include "totals/tree/DSSubtotaller.h"

#include "data/records/DSRecord.h"
#include "data/values/CompareDataValues.h"
#include "data/values/DSValueTextServices.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSLevelCrossTab.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <string_view>

namespace {

constexpr uint32_t CrossTabTotallerFailed = 30341;
constexpr uint32_t DetailTotallerFailed = 30342;

} // namespace

DSSubtotaller::DSSubtotaller(DSTotaller& totaller, uint16_t level, DSSubgroupNode* parent)
    : m_totaller(totaller), m_level(level), m_parent(parent)
{
}

DSSubtotaller::~DSSubtotaller() = default;

// Looked up afresh by level on each call. Only initialize tests the result for null; the other
// methods use it directly and so rely on initialize having succeeded.
DSSubtotalInfo* DSSubtotaller::getLevelInfo() const
{
    return m_totaller.getTotallerInfo()->getSubtotalInfo(m_level);
}

// Builds the group's own parts in order: summaries, the node for child groups, cross-tabs, then
// details. A failure after the node is made drops the node and the totallers built so far, so a
// failed group cannot pass records down.
uint32_t DSSubtotaller::initialize()
{
    DSSubtotalInfo* info = getLevelInfo();
    if (!info)
        return Status::NotSupported;
    // A level without a summary list is no error. m_summariesReady then stays as it was, and the
    // other methods test it before they use m_summaries for accumulating, merging, finishing or
    // percentages.
    if (DSSummaryInfoList* list = info->getSummaryInfos()) {
        if (const uint32_t status = m_summaries.initialize(list))
            return ReportError(DSTotallerStatus::InitializeFailed, status);
        m_summariesReady = true;
    }
    // The innermost level gets no node, and that absence is what ends the descent of a record.
    // With three groups, levels 0, 1 and 2 get a node for the level below, and level 3 gets none.
    if (m_level < m_totaller.getTotallerInfo()->getGroupCount()) {
        m_node.reset(new (std::nothrow) DSSubgroupNode(*this, static_cast<uint16_t>(m_level + 1)));
        if (!m_node)
            return ReportError(DSTotallerStatus::InitializeFailed, Status::MemoryFull);
    }
    if (const uint32_t status = makeCrossTabTotallers()) {
        m_node.reset();
        return ReportError(DSTotallerStatus::InitializeFailed, status);
    }
    // Cleared first so that a repeated call does not add a second set of details.
    m_details.clear();
    for (DSTotallerInfo* detail : info->getDetailInfos()) {
        std::unique_ptr<DSTotaller> made;
        uint32_t status = MakeDetailTotaller(detail, made);
        if (status == Status::Ok) {
            try {
                // Growing the vector can throw. The new totaller is then still freed by its
                // unique_ptr, and the exception becomes a status, since callers look only at
                // statuses.
                m_details.push_back(std::move(made));
            } catch (const std::bad_alloc&) {
                status = ReportError(DetailTotallerFailed, Status::MemoryFull);
            }
        } else if (status == Status::MemoryFull) {
            // Running out of memory is reported under the detail code first and then wrapped again
            // below. Other failures are wrapped only once.
            status = ReportError(DetailTotallerFailed, Status::MemoryFull);
        }
        if (status != Status::Ok) {
            m_details.clear();
            m_crossTabs.clear();
            m_node.reset();
            return ReportError(DSTotallerStatus::InitializeFailed, status);
        }
    }
    return Status::Ok;
}

// Makes one totaller for each cross-tab of the level. It is all or nothing: the first failure
// clears those already made, so the group has either the full set or none.
uint32_t DSSubtotaller::makeCrossTabTotallers()
{
    m_crossTabs.clear();
    for (const auto& crossTab : getLevelInfo()->getCrossTabInfos()) {
        std::unique_ptr<DSLevelCrossTab> made;
        uint32_t status = MakeLevelCrossTab(*crossTab, m_totaller, made);
        if (status == Status::Ok) {
            try {
                m_crossTabs.push_back(std::move(made));
            } catch (const std::bad_alloc&) {
                status = Status::MemoryFull;
            }
        }
        if (status != Status::Ok) {
            m_crossTabs.clear();
            return ReportError(CrossTabTotallerFailed, status);
        }
    }
    return Status::Ok;
}

// Does the group's own share of a record: writes the group index, adds to the summaries and counts
// the record. Child groups and the level's totallers are left to accumulateRecord. The index is
// the group's place among its siblings, and rowIndex returns the record's zero-based place in this
// group.
inline uint32_t DSSubtotaller::takeRecord(DSRecord& record, uint32_t index, uint32_t& rowIndex)
{
    const DSTotaller::LevelPlan* plan = nullptr;
    if (const uint32_t status = m_totaller.getLevelPlan(m_level, plan))
        return status;
    // Level 0 is the report as a whole and has no group options, so plan->group is used only from
    // level 1 on.
    if (m_level != 0 && plan->writesGroupIndex)
        writeGroupIndex(record, index, *plan->group);
    if (m_summariesReady) {
        if (plan->summarised) {
            // An empty plan skips the call for each record, but the record is still counted below.
            if (plan->summaries.listsAny())
                if (const uint32_t status = m_summaries.accumulatePlanned(record, plan->summaries,
                        plan->info->getAccumulatedIndices(), m_totaller.getFieldReads()))
                    return status;
        } else if (m_recordCount == 0) {
            // The results are copied whole from the parent report, not added up, so the first
            // record of the group is enough to fetch them.
            if (const uint32_t status = takeDrillDownSummaries())
                return status;
        }
    }
    // Counted last: a record whose summaries fail does not raise the count. The value before the
    // increment is the row index, so the first record gets 0.
    rowIndex = m_recordCount++;
    return Status::Ok;
}

// Each turn of the loop gives the record to one group and then asks that group's node whether its
// last child holds it. If the node cannot tell cheaply, routeRecord takes over and the remaining
// levels run inside its own call of accumulateRecord.
uint32_t DSSubtotaller::accumulateRecord(DSRecord& record, uint32_t index)
{
    // Records in group order mostly go down the groups opened last: those
    // levels are walked here, without a route and a call of their own. The
    // levels' totallers take the record once the groups below have, the
    // deepest first.
    struct Taken {
        DSSubtotaller* group;
        uint32_t rowIndex;
    };
    // Bounded by the level test below. If the array had 4 places, the walk could go on at levels 1
    // to 3 and would route at level 4 at the latest, so at most 4 groups are noted.
    std::array<Taken, DSTotaller::LevelCount + 1> taken;
    size_t depth = 0;
    DSSubtotaller* group = this;
    for (size_t level = 1;; ++level) {
        uint32_t rowIndex = 0;
        if (const uint32_t status = group->takeRecord(record, index, rowIndex))
            return status;
        // Only groups with totallers of their own are noted, so the way back skips the others. The
        // row index is kept with the group because its record count has already moved on.
        if (!group->m_crossTabs.empty() || !group->m_details.empty())
            taken[depth++] = {group, rowIndex};
        DSSubgroupNode* node = group->m_node.get();
        if (!node)
            break;
        uint32_t status = Status::Ok;
        // Null with an Ok status means undecided, not that no group matches. Only routeRecord may
        // conclude that a new group is needed.
        DSSubtotaller* next = level < taken.size() ? node->lastGroupHolding(record, index, status) : nullptr;
        if (status != Status::Ok)
            return status;
        if (!next) {
            // By the time this returns, the routed group and those below it have fed their own
            // totallers. The loop after this one therefore still goes from the deepest group
            // outward.
            if (const uint32_t routed = node->routeRecord(record))
                return routed;
            break;
        }
        group = next;
    }
    while (depth > 0) {
        --depth;
        if (const uint32_t status = taken[depth].group->feedLevelTotallers(record, taken[depth].rowIndex))
            return status;
    }
    return Status::Ok;
}

// Passes the record to the cross-tabs and then to the details, stopping at the first failure.
// Details also get the record's place within this group, which differs from its place in the
// groups above.
uint32_t DSSubtotaller::feedLevelTotallers(DSRecord& record, uint32_t rowIndex)
{
    for (auto& crossTab : m_crossTabs)
        if (const uint32_t status = crossTab->accumulateRecord(record))
            return status;
    for (auto& detail : m_details)
        if (const uint32_t status = detail->accumulateDetail(record, rowIndex))
            return status;
    return Status::Ok;
}

void DSSubtotaller::writeGroupIndex(DSRecord& record, uint32_t index, const DSGroupSubtotalInfo& info) const
{
    // A level kept in original order tells each record's group by its
    // index, which the record carries for the formulas that read it.
    if (!info.hasRecordSlot() || info.getSortDirection() != RDGroupOptions::OriginalOrder)
        return;
    uint8_t* row = record.getRowBuffer();
    const uint32_t size = record.getRowSize();
    const uint32_t slot = info.getRecordSlot();
    const uint32_t bit = info.getRecordSlotNullBit();
    // The size is tested before 4 is taken from it, as the unsigned difference would wrap for a
    // shorter row. In a row of 20 bytes, slot 16 is the last that fits, and bit 159 is the last
    // bit inside the row. A slot outside the row is skipped without an error.
    if (!row || size < 4 || slot > size - 4 || bit / 8 >= size)
        return;
    // Copied by bytes because the slot need not be aligned for a 32-bit number.
    std::memcpy(row + slot, &index, 4);
    // Sets one bit and keeps its neighbours. Bit 10, for example, is in byte 1 under the mask 4.
    row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (1u << (bit % 8)));
}

// Copies the parent report's finished results into this group's summaries, place by place in the
// level's own list. Without parent results or a list the group is left as it is, and that counts
// as success.
uint32_t DSSubtotaller::takeDrillDownSummaries()
{
    // A level above the drilled group shows the parent report's results.
    const DSSummaryUnion* parent = m_totaller.getDrillDownSummaries(m_level);
    const DSSummaryInfoList* infos = getLevelInfo()->getSummaryInfos();
    if (!parent || !infos)
        return Status::Ok;
    for (uint16_t i = 0; i < infos->getSize(); ++i) {
        RDFieldDefinition* summary = infos->getAt(i)->getSummaryFieldDefinition();
        const void* bytes = nullptr;
        if (const uint32_t status = parent->getResultPointer(summary, bytes))
            return status;
        uint32_t size = summary ? summary->getValueLength() : 0;
        // A text is sized by its actual length, including the closing zero, and not by the field's
        // declared length. A text of three units takes 3 * 2 + 2 = 8 bytes.
        if (bytes && summary && IsStringValueType(summary->getValueType()))
            size = static_cast<uint32_t>(std::u16string_view(static_cast<const char16_t*>(bytes)).size() * 2 + 2);
        if (const uint32_t status = m_summaries.setResultValue(i, bytes, size, false))
            return status;
    }
    return Status::Ok;
}

// Several paths can reach the same group: the next group beginning, record numbering, and
// positioning after a sort. The flag makes the later calls do nothing.
uint32_t DSSubtotaller::closeGroup()
{
    if (m_closed)
        return Status::Ok;
    // Set before the work is done, so a group whose closing failed is not closed a second time; a
    // later call returns Ok.
    m_closed = true;
    if (const uint32_t status = finishClosedGroup())
        return status;
    // The handler is optional and runs last, when the group's totals have been finished.
    const DSTotaller::GroupClosedHandler& handler = m_totaller.getGroupClosedHandler();
    return handler ? handler(*this) : Status::Ok;
}

// The order matters: m_summaries are merged into the outer groups before finish is called on them,
// and percentages come after finish because they are worked out from results.
uint32_t DSSubtotaller::finishClosedGroup()
{
    if (const uint32_t status = finishCrossTabs())
        return status;
    if (const uint32_t status = handOverDetailGrids())
        return status;
    if (!m_summariesReady || !getLevelInfo()->isSummarised())
        return Status::Ok;
    // A limit of 0 adds none of its own, so the level's outermost dependent level alone decides
    // how far up the merge goes.
    if (const uint32_t status = rollUpToAncestors(0))
        return status;
    if (const uint32_t status = m_summaries.finish())
        return status;
    // A group that closes as the next begins completes the percentages
    // below it whose bases it and its descendants hold: the table names
    // the deepest such level.
    if (!m_totaller.closesGroupsEarly())
        return Status::Ok;
    const std::vector<uint16_t>& completion = m_totaller.getTotallerInfo()->getPercentageCompletionTable();
    // An entry of 0 means that nothing is completed here. If the entry for level 1 is 3, a closing
    // group of level 1 computes percentages for itself and for its descendants down to level 3.
    if (m_level >= completion.size() || completion[m_level] == 0 || m_level > completion[m_level])
        return Status::Ok;
    // Starts with nulls and is filled only from this level down. A percentage whose base lies
    // further out finds a null and is skipped: when a group of level 2 closes, one based on level
    // 1 is left for the level 1 group to complete.
    std::array<DSSummaryUnion*, DSTotaller::LevelCount + 1> ancestors{};
    return computePercentages(ancestors.data(), completion[m_level]);
}

uint32_t DSSubtotaller::finishCrossTabs()
{
    // A merged group's records are those of other groups, which total
    // their own cross-tabs.
    if (m_recordCount == 0 || isMerged())
        return Status::Ok;
    for (auto& crossTab : m_crossTabs)
        if (const uint32_t status = crossTab->finishCrossTab())
            return status;
    return Status::Ok;
}

uint32_t DSSubtotaller::handOverDetailGrids()
{
    // The charts and grids of the group's detail data are complete with
    // its last record. Each hands its own grid on: one that stays empty
    // leaves the later ones of the group theirs.
    if (m_recordCount == 0)
        return Status::Ok;
    for (auto& detail : m_details)
        if (const uint32_t status = detail->finishDetail(*this))
            return status;
    return Status::Ok;
}

// Merges this group's summaries into the enclosing groups that derive results from its level. Each
// owner lists the summaries it wants from that level, and an owner with an empty list is passed
// over while the walk goes on.
uint32_t DSSubtotaller::rollUpToAncestors(uint16_t lowestLevel)
{
    const DSSubtotalInfo* info = getLevelInfo();
    if (!m_parent || !info->isSummarised() || m_level <= m_totaller.getTotallerInfo()->getFirstSummarisedLevel())
        return Status::Ok;
    // The nearer of the two limits wins. From level 4 with a stop of 1, the owners at levels 3, 2
    // and 1 are visited; with a stop of 3, only the one at level 3.
    const uint16_t stop = std::max(lowestLevel, info->getOutermostDependentLevel());
    // Outer groups are still open while this one closes: the deepest
    // group closes first.
    for (DSSubtotaller* owner = &m_parent->getOwner(); owner;) {
        const CSDWordArray& listed = owner->getLevelInfo()->getDerivedIndices(m_level);
        if (listed.getSize() != 0 && owner->m_summariesReady)
            if (const uint32_t status = owner->m_summaries.mergeListed(m_summaries, listed))
                return status;
        // Tested after the merge, so the owner at the stop level itself is still served.
        if (!(stop < owner->getLevel()) || !owner->m_parent)
            break;
        owner = &owner->m_parent->getOwner();
    }
    return Status::Ok;
}

// Follows the last child at each level and closes on the way back, so that an inner group has
// rolled up its totals before its parent finishes. Earlier children are not visited.
uint32_t DSSubtotaller::closeOpenGroups()
{
    if (m_node && m_node->getChildCount() != 0)
        if (const uint32_t status = m_node->getChild(m_node->getChildCount() - 1)->closeOpenGroups())
            return status;
    return closeGroup();
}

// Numbers the records of the tree in child order, with next as the running counter shared by the
// whole walk. If next is 10 and the two children hold 3 and 2 records, they start at 10 and 13,
// this group starts at 10, and next ends at 15.
uint32_t DSSubtotaller::assignRecordRanges(uint32_t& next)
{
    // Numbers and positions start out equal. If the groups are sorted afterwards, assignPositions
    // changes the position alone, and the number still leads to the record.
    m_firstNumber = m_firstPosition = next;
    if (m_node && m_node->getChildCount() != 0) {
        for (auto& child : m_node->children())
            if (const uint32_t status = child->assignRecordRanges(next))
                return status;
        // The remembered child dates from routing; the searches to come start without it.
        m_node->forgetLastFound();
    } else {
        next += m_recordCount;
    }
    // Children are numbered, and so closed, before their parent: what the
    // parent derives from them is complete when it closes. Groups that are
    // sorted later close once their places are known.
    const bool closedEarly = m_totaller.closesGroupsEarly() && getLevelInfo()->isReportTreeLevel();
    if (closedEarly || m_totaller.sortsGroups())
        return Status::Ok;
    return closeGroup();
}

// Repeats the walk of assignRecordRanges over the children in their present order and leaves the
// record numbers alone. If groups with the numbers 0 to 2 and 3 to 4 have changed places, the
// second now starts at position 0 and the first at position 2.
uint32_t DSSubtotaller::assignPositions(uint32_t& next)
{
    m_firstPosition = next;
    const bool closedEarly = m_totaller.closesGroupsEarly() && getLevelInfo()->isReportTreeLevel();
    // A group of others holds its records without child groups.
    if (m_node && m_node->getChildCount() != 0) {
        for (auto& child : m_node->children())
            if (const uint32_t status = child->assignPositions(next))
                return status;
        m_node->forgetLastFound();
    } else {
        next += m_recordCount;
    }
    // Complements the test in assignRecordRanges: of the groups not closed early, sorted ones
    // close here and unsorted ones closed there.
    if (!closedEarly && m_totaller.sortsGroups())
        return closeGroup();
    return Status::Ok;
}

// Turns a position into a record number by descending to the innermost group that holds it. The
// group marks are filled in on the way back up. A position outside the group gives NotSupported.
uint32_t DSSubtotaller::locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const
{
    if (!m_node || m_node->getChildCount() == 0) {
        if (!contains(position))
            return Status::NotSupported;
        // The difference may wrap below zero but comes right again when the position is added. A
        // group whose records start at number 0 and position 2 gives 0 - 2 + 2 = 0 for position 2.
        number = m_firstNumber - m_firstPosition + position;
        state.specialGroupLevel = DSRecordLocation::NoLevel;
        return Status::Ok;
    }
    uint32_t index = 0;
    const DSSubtotaller* child = m_node->findChildByPosition(position, index);
    if (!child)
        return Status::NotSupported;
    if (const uint32_t status = child->locateRecord(position, number, state))
        return status;
    // The child marks its own levels first, so the outermost level at
    // which the record starts or ends a group is the one left.
    if (position == child->getFirstPosition()) {
        state.marks.groupStart = true;
        state.marks.groupStartLevel = m_node->getLevel();
    }
    // Both marks can be set by one child. With a first position of 5 and 3 records, position 5
    // starts the group and 7 ends it; a group of one record does both.
    if (position == child->getFirstPosition() + child->getRecordCount() - 1) {
        state.marks.groupEnd = true;
        state.marks.groupEndLevel = m_node->getLevel();
    }
    // The outermost unnamed specified-order group is the one that counts.
    const uint16_t level = m_node->getLevel();
    // The level is compared first because isUnnamedSpecifiedGroup may have to read the record's
    // order value. The number it needs has been set by the child's call above.
    if ((state.specialGroupLevel == DSRecordLocation::NoLevel || state.specialGroupLevel > level) &&
        child->isUnnamedSpecifiedGroup(number))
        state.specialGroupLevel = level;
    return Status::Ok;
}

// Computes the percentages of this group and its descendants down to limit. The array is indexed
// by level and shared by the whole walk: each group enters itself before its children run, and a
// sibling later overwrites the same place. On the way down it therefore holds exactly the groups
// that enclose the current one.
uint32_t DSSubtotaller::computePercentages(DSSummaryUnion** ancestors, uint16_t limit)
{
    ancestors[m_level] = m_summariesReady ? &m_summaries : nullptr;
    if (const DSSummaryInfoList* percentages = getLevelInfo()->getPercentageSummaryInfos()) {
        for (uint16_t i = 0; i < percentages->getSize(); ++i) {
            const DSSummaryInfo* info = percentages->getAt(i);
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(info->getSummaryField());
            if (!summary || !m_summariesReady)
                continue;
            const int32_t base = summary->getPercentageGroupNumber();
            // The base has to be an outer level with summaries of its own. At level 2, bases 0 and
            // 1 qualify, while 2 and negative numbers are skipped.
            if (base < 0 || base >= m_level || !ancestors[base])
                continue;
            const void* baseBytes = nullptr;
            // A base that has no such result is skipped and does not fail the walk.
            if (ancestors[base]->getResultPointer(summary, baseBytes) != Status::Ok)
                continue;
            if (const uint32_t status = m_summaries.computePercentage(summary, baseBytes))
                return status;
        }
    }
    // A group at the limit computes its own percentages but does not go further down.
    if (m_node && m_level < limit)
        for (auto& child : m_node->children())
            if (const uint32_t status = child->computePercentages(ancestors, limit))
                return status;
    return Status::Ok;
}

// Tells whether the group holding the position at the given level has a next sibling under the
// same parent. The last child of its parent gives false even when another parent group follows.
bool DSSubtotaller::hasFollowingGroup(uint32_t position, uint16_t level) const
{
    if (!m_node)
        return false;
    uint32_t index = 0;
    const DSSubtotaller* child = m_node->findChildByPosition(position, index);
    if (!child)
        return false;
    if (level == m_node->getLevel())
        return index + 1 < m_node->getChildCount();
    return child->hasFollowingGroup(position, level);
}

// The plain subtotaller has no group value, so the text is empty and there is no value to release.
// The group classes below override this.
uint32_t DSSubtotaller::getGroupValueText(CString& text, DSCachedDataValue*& value) const
{
    text.Empty();
    value = nullptr;
    return Status::Ok;
}

uint32_t DSSubtotaller::getGroupName(CString& text, bool) const
{
    text.Empty();
    return Status::Ok;
}

// Answers only for levels with a specified order; level 0 and other sort directions give false.
// The order value comes from the group itself if it holds one, and from the record reader if not.
bool DSSubtotaller::isUnnamedSpecifiedGroup(uint32_t recordNumber) const
{
    const auto* info = m_level == 0 ? nullptr : m_totaller.getTotallerInfo()->getGroupSubtotalInfo(m_level);
    if (!info || info->getSortDirection() != RDGroupOptions::SpecifiedOrder || !info->getSpecifiedOrderField())
        return false;
    // Named groups take order values from 100.0 up; the others below.
    const auto* group = dynamic_cast<const DSGroupSubtotaller*>(this);
    if (group && group->holdsValue()) {
        const auto* field = dynamic_cast<const RDFieldDefinition*>(info->getFirstGroupValueField());
        const double order = ValueToNumber(field ? field->getValueType() : DSValueType::Number, group->getFirstValue());
        // The quotient is cut towards zero, so only the size of the order value counts: 57 gives 0
        // and is unnamed, while 100 gives 1 and -200 gives -2, which are not.
        return std::trunc(order / 100.0) == 0.0;
    }
    const auto& read = m_totaller.getRecordReader().specifiedOrderValue;
    double order = 0.0;
    // The result has no room for a status, so a value that cannot be read counts as not unnamed.
    if (!read || read(m_level, recordNumber, order) != Status::Ok)
        return false;
    return std::trunc(order / 100.0) == 0.0;
}

// Adds the marks for the report as a whole after the base class has set those of the groups. Level
// 0 is the outermost, so it replaces a group's level at the first and the last record.
uint32_t DSReportSubtotaller::locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const
{
    if (const uint32_t status = DSSubtotaller::locateRecord(position, number, state))
        return status;
    if (position == 0) {
        state.marks.groupStart = true;
        state.marks.groupStartLevel = 0;
    }
    // Adding 1 to the position avoids taking 1 from a record count of zero.
    if (position + 1 == m_recordCount) {
        state.marks.groupEnd = true;
        state.marks.groupEndLevel = 0;
    }
    return Status::Ok;
}

DSGroupSubtotaller::DSGroupSubtotaller(DSTotaller& totaller, uint16_t level, DSSubgroupNode* parent)
    : DSSubtotaller(totaller, level, parent)
{
}

// Gives back the one reference the group took on each value it holds. A value stored in one of
// these pointers therefore needs its addRef.
DSGroupSubtotaller::~DSGroupSubtotaller()
{
    for (DSCachedDataValue* value : {m_held, m_secondHeld, m_identity, m_parentIdentity})
        if (value)
            value->release();
}

namespace {

// Copies a record's value into copy with a reference taken for the caller. An absent or unreadable
// value leaves copy untouched and still returns Ok. What copy pointed to before is not released,
// so it should hold nothing yet.
uint32_t copyRecordValue(DSRecord& record, RDFieldDefinition* field, DSCachedDataValue*& copy)
{
    DSFieldDataValue* value = nullptr;
    if (const uint32_t status = record.getFieldValue(field, value))
        return status;
    const void* bytes = nullptr;
    if (!value || value->getValuePointer(bytes) != Status::Ok || !bytes)
        return Status::Ok;
    if (const uint32_t status = DSCachedDataValue::make(field, bytes, copy))
        return status;
    copy->addRef();
    return Status::Ok;
}

// Folds an absent value and a failed read into one null pointer, so callers have a single case to
// test.
const void* bytesOf(DSCachedDataValue* value)
{
    const void* bytes = nullptr;
    if (!value || value->getValuePointer(bytes) != Status::Ok)
        return nullptr;
    return bytes;
}

} // namespace

uint32_t DSGroupSubtotaller::captureHierarchyValues(DSRecord& record, RDFieldDefinition* identity,
    RDFieldDefinition* parentIdentity)
{
    if (const uint32_t status = copyRecordValue(record, parentIdentity, m_parentIdentity))
        return status;
    return copyRecordValue(record, identity, m_identity);
}

// Replaces the second value, releasing the old one first. Null bytes leave the group without one,
// and the field is not used then: routeRecord may pass a null field together with null bytes.
uint32_t DSGroupSubtotaller::holdSecondValue(RDFieldDefinition* field, const void* bytes)
{
    if (m_secondHeld) {
        m_secondHeld->release();
        m_secondHeld = nullptr;
    }
    m_secondHeldBytes = nullptr;
    if (!bytes)
        return Status::Ok;
    if (const uint32_t status = DSCachedDataValue::make(field, bytes, m_secondHeld))
        return status;
    m_secondHeld->addRef();
    m_secondHeldBytes = bytesOf(m_secondHeld);
    return Status::Ok;
}

const void* DSGroupSubtotaller::getIdentity() const { return bytesOf(m_identity); }
const void* DSGroupSubtotaller::getParentIdentity() const { return bytesOf(m_parentIdentity); }

// Replaces the group's value with a copy of the bytes. The old value is released before the bytes
// are read, so they must not point into it. The cached byte pointer is cleared along with the
// value it came from.
uint32_t DSGroupSubtotaller::holdValue(RDFieldDefinition* field, const void* bytes)
{
    if (m_held) {
        m_held->release();
        m_held = nullptr;
    }
    m_heldBytes = nullptr;
    if (!bytes)
        return Status::Ok;
    // Made through a local pointer, so m_held stays null if the copy fails and the destructor has
    // nothing to release.
    DSCachedDataValue* made = nullptr;
    if (const uint32_t status = DSCachedDataValue::make(field, bytes, made))
        return status;
    m_held = made;
    m_held->addRef();
    m_heldBytes = bytesOf(m_held);
    return Status::Ok;
}

// Gives the group's text and, in most cases, a value that stands for the group. That value carries
// a reference which the caller releases, as getGroupName does. Names taken from a specified order,
// and groups with nothing to show, leave it null.
uint32_t DSGroupSubtotaller::getGroupValueText(CString& text, DSCachedDataValue*& value) const
{
    text.Empty();
    value = nullptr;
    const DSGroupSubtotalInfo* info = m_totaller.getTotallerInfo()->getGroupSubtotalInfo(m_level);
    if (!info)
        return Status::Ok;
    // Others kept in groups of their own are named by their own value.
    DSCachedDataValue* held = m_held;
    RDFieldDefinitionInterface* field = info->getFirstGroupValueField();
    // From here on, held and field describe the second value, so the order number below is not
    // looked at for such a group.
    if (info->putsOthersTogether() && m_secondHeld) {
        held = m_secondHeld;
        field = info->getSecondGroupValueField();
    }
    auto* definition = dynamic_cast<RDFieldDefinition*>(field);
    const void* bytes = bytesOf(held);
    if (!held || !bytes || !definition)
        return Status::Ok;
    const int32_t type = definition->getValueType();
    // A specified order groups by its order formula's number: one below -1
    // stands for a named group, 1 for the others kept together.
    if (held == m_held && info->getSortDirection() == RDGroupOptions::SpecifiedOrder
        && (type == RDFieldDefinitionInterface::NumberType || type == RDFieldDefinitionInterface::CurrencyType)) {
        double hundredths = 0;
        std::memcpy(&hundredths, bytes, sizeof hundredths);
        // Order values are kept in hundredths: -200 becomes -2, and 100 becomes 1.
        const double order = std::trunc(hundredths / 100);
        const RDValueRangeList* named = info->getGroupOptions().getValueRangeList();
        const int32_t count = named ? named->getCount() : 0;
        if (std::isfinite(order) && order <= -2 && order >= -(count + 1)) {
            // Named groups are numbered backwards from the end of the list. With 3 names, order -2
            // gives index 2, the last, and order -4 gives index 0, the first. The test above
            // admits only -2 to -4 in that case, so the index stays in the list.
            text = named->ranges.range(count + static_cast<int32_t>(order) + 1)->name;
            return Status::Ok;
        }
        if (order == 1) {
            text = info->getOthersName();
            return Status::Ok;
        }
    }
    DSCachedDataValue* made = nullptr;
    if (type == DSValueType::Date || type == DSValueType::Time || type == DSValueType::DateTime) {
        // A date is its day number, a time its seconds, a date-time both.
        int32_t date = -1;
        int32_t time = -1;
        const auto* at = static_cast<const uint8_t*>(bytes);
        // Only the part the type has is read; the other keeps -1. A date-time has its day number
        // in the first four bytes and its seconds in the next four.
        std::memcpy(type == DSValueType::Time ? &time : &date, at, 4);
        if (type == DSValueType::DateTime)
            std::memcpy(&time, at + 4, 4);
        const uint32_t status = GroupDateValue(type, info->getCondition(), date, time);
        // Until value texts are installed a group stands for its period
        // by the value of its first record, which lies in that period.
        if (status != Status::Ok && status != Status::NotImplemented)
            return status;
        // The first slot takes whatever the type keeps in its first four bytes, which for a time
        // is the seconds. A date-time uses both slots.
        const int32_t grouped[2] = {type == DSValueType::Time ? time : date, time};
        if (const uint32_t copied = DSCachedDataValue::make(definition, status == Status::Ok ? grouped : bytes, made))
            return copied;
    } else if (const uint32_t status = DSCachedDataValue::make(definition, bytes, made)) {
        return status;
    }
    made->addRef();
    // The text is formatted from the value the group holds, not from the period value just made.
    // If that fails, the new value is released and the caller gets an empty text and a null value.
    if (const uint32_t status = FormatGroupValueText(*held, info->getCondition(), nullptr, text)) {
        made->release();
        text.Empty();
        return status;
    }
    value = made;
    return Status::Ok;
}

// Takes the name either from the value the group holds or, through the record reader, from one of
// its records. With keepValues set, a group that holds no value gets an empty name and no record
// is read.
uint32_t DSGroupSubtotaller::getGroupName(CString& text, bool keepValues) const
{
    text.Empty();
    const DSGroupSubtotalInfo* info = m_totaller.getTotallerInfo()->getGroupSubtotalInfo(m_level);
    if (!info)
        return Status::Ok;
    const auto* first = dynamic_cast<const RDFieldDefinition*>(info->getFirstGroupValueField());
    // Such a group's held value is replaced as records join it (see routeRecord), so it may differ
    // from that of the first record. The name is read from a record instead.
    const bool originalBoolean = info->getSortDirection() == RDGroupOptions::OriginalOrder && first &&
        first->getValueType() == DSValueType::Boolean;
    const int32_t nameKind = info->getGroupOptions().getUseCustomName();
    if (holdsValue() && !originalBoolean && (nameKind == 0 || nameKind == 3)) {
        DSCachedDataValue* value = nullptr;
        const uint32_t status = getGroupValueText(text, value);
        // Only the text is wanted here, so the reference that came with the value is given back,
        // whatever the status.
        if (value)
            value->release();
        return status;
    }
    if (!holdsValue() && keepValues)
        return Status::Ok;
    uint32_t number = m_firstNumber;
    // The casts below rely on isMerged being true only for a DSMergedGroupSubtotaller.
    if (isMerged()) {
        const auto& merged = static_cast<const DSMergedGroupSubtotaller&>(*this);
        if (merged.isOthers()) {
            DSCachedDataValue* none = nullptr;
            return merged.getGroupValueText(text, none);
        }
        const auto& ranges = merged.getRanges();
        if (ranges.empty())
            return ReportError(Status::NotSupported);
        // A merged group's records need not be consecutive, so m_firstNumber cannot name one of
        // them. The ranges are kept sorted, which makes this the lowest record number of the
        // group.
        number = ranges.front().first;
    }
    const auto& read = m_totaller.getRecordReader().groupName;
    if (!read)
        return ReportError(Status::NotSupported);
    return read(m_level, number, text);
}

// Merged groups share the level's name for the others and have no value of their own, so the
// caller has nothing to release.
uint32_t DSMergedGroupSubtotaller::getGroupValueText(CString& text, DSCachedDataValue*& value) const
{
    value = nullptr;
    const DSGroupSubtotalInfo* info = m_totaller.getTotallerInfo()->getGroupSubtotalInfo(m_level);
    text = info ? info->getOthersName() : CString();
    return Status::Ok;
}

// Adds a run of record numbers, kept as pairs of first number and count. The list stays sorted and
// touching runs are joined, so it stays short when records arrive in order. Overlap is not looked
// for: a number must not be added twice.
uint32_t DSMergedGroupSubtotaller::addRange(uint32_t first, uint32_t count)
{
    if (count == 0)
        return Status::Ok;
    // Finds the first run that begins after the new one; only it and the run before it can touch
    // the new run.
    auto next = std::upper_bound(m_ranges.begin(), m_ranges.end(), first,
        [](uint32_t number, const std::pair<uint32_t, uint32_t>& range) { return number < range.first; });
    if (next != m_ranges.begin()) {
        auto previous = next - 1;
        if (previous->first + previous->second == first) {
            previous->second += count;
            // The new run may close the gap between two others. With {0,3} and {5,2}, adding {3,2}
            // first gives {0,5}, which now touches 5 and becomes {0,7}, and the second run is
            // erased.
            if (next != m_ranges.end() && next->first == previous->first + previous->second) {
                previous->second += next->second;
                m_ranges.erase(next);
            }
            return Status::Ok;
        }
    }
    // Touches only the run after it, which is extended downwards: adding {3,2} to {5,2} gives
    // {3,4}. The order of the list does not change.
    if (next != m_ranges.end() && next->first == first + count) {
        next->first = first;
        next->second += count;
        return Status::Ok;
    }
    try {
        m_ranges.insert(next, {first, count});
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Without child groups the position is counted off along the runs of record numbers. With the runs
// {2,3} and {9,4} and a first position of 10, position 14 has offset 4; less the 3 of the first
// run that leaves 1, so the number is 10.
uint32_t DSMergedGroupSubtotaller::locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const
{
    if (m_node && m_node->getChildCount() != 0)
        return DSSubtotaller::locateRecord(position, number, state);
    // Tested before the subtraction, which would wrap for a smaller position.
    if (position < m_firstPosition)
        return Status::NotSupported;
    uint32_t offset = position - m_firstPosition;
    for (const auto& [first, count] : m_ranges) {
        if (offset < count) {
            number = first + offset;
            state.specialGroupLevel = DSRecordLocation::NoLevel;
            // A single merged group matches none of the level's named
            // groups.
            const DSGroupSubtotalInfo* info = m_totaller.getTotallerInfo()->getGroupSubtotalInfo(m_level);
            if (m_mergeFlag != 0 && info && info->getSpecifiedOrderField()) {
                state.orderField = dynamic_cast<RDFieldDefinition*>(info->getSpecifiedOrderField());
                state.orderValue = DSRecordLocation::MergedOrderValue;
            }
            return Status::Ok;
        }
        offset -= count;
    }
    return Status::NotSupported;
}

// Null when the level has no group info or no field definition. Callers have to allow for that.
RDFieldDefinition* DSSubgroupNode::groupField() const
{
    const DSGroupSubtotalInfo* info = m_owner.getTotaller().getTotallerInfo()->getGroupSubtotalInfo(m_level);
    return info ? info->getFirstGroupValueDefinition() : nullptr;
}

namespace {

// Whether two texts are the same unit for unit, read in one pass: most
// records belong to the group found last.
bool sameText(const char16_t* left, const char16_t* right)
{
    // Two units a turn: the second is read only when neither text ended at
    // the first.
    for (;; left += 2, right += 2) {
        if (left[0] != right[0])
            return false;
        // Both units are equal at this point, so a zero here ends both texts.
        if (left[0] == 0)
            return true;
        if (left[1] != right[1])
            return false;
        if (left[1] == 0)
            return true;
    }
}

// Compares a group's value with a record's: negative when the group comes before the record in the
// level's order, zero when they belong together.
int32_t compareHeld(const void* held, const void* bytes, bool swap, const RDFieldDefinition* field, int32_t condition,
    const DSTotallerInfo& totallerInfo)
{
    const void* left = held;
    const void* right = bytes;
    // A descending level orders from the largest value down: the operands
    // change places, absent values included.
    if (swap)
        std::swap(left, right);
    // An absent value comes before a present one and equals another absent one. Because of the
    // swap above, a descending level puts absent values last.
    if (!left || !right)
        return left == right ? 0 : (left ? 1 : -1);
    const int32_t type = field ? field->getValueType() : 0;
    // Every collation finds a text equal to itself; a record of the group
    // last found, and the probe that ends a search, cost no collation.
    if (IsStringValueType(type) && sameText(static_cast<const char16_t*>(left), static_cast<const char16_t*>(right)))
        return 0;
    return CompareDataValues(left, right, type, condition, 0, totallerInfo.getCompareRoutine(),
        totallerInfo.getCompareContext());
}

} // namespace

// The first value decides. The second is looked at only when the first ones are equal and at least
// one side has a second value, so a group with one differs from a record without.
int32_t DSSubgroupNode::compareGroupValues(const DSGroupSubtotaller& child, const void* bytes, const void* second) const
{
    const DSTotallerInfo& totallerInfo = *m_owner.getTotaller().getTotallerInfo();
    const DSGroupSubtotalInfo* info = totallerInfo.getGroupSubtotalInfo(m_level);
    const bool swap = info && info->getSortDirection() == RDGroupOptions::Descending;
    const int32_t condition = info ? info->getCondition() : 0;
    const int32_t order = compareHeld(child.getFirstValue(), bytes, swap, groupField(), condition, totallerInfo);
    if (order != 0 || (!child.getSecondValue() && !second))
        return order;
    const auto* secondField = info ? dynamic_cast<const RDFieldDefinition*>(info->getSecondGroupValueField()) : nullptr;
    return compareHeld(child.getSecondValue(), second, swap, secondField, condition, totallerInfo);
}

// Searches by halving, which needs the children in the order of compareGroupValues. On failure,
// index is the place where a new group keeps that order. With children 10, 20 and 40 and no
// remembered child, 30 is compared with 20, then with 40, and ends at index 2.
DSGroupSubtotaller* DSSubgroupNode::findChildByValues(const void* bytes, uint32_t& index, const void* second) const
{
    uint32_t lower = 0;
    uint32_t upper = getChildCount();
    // The first probe is the child found last, as records of one group tend to come together.
    // Later probes halve the range that is left, so a wrong guess costs little.
    uint32_t probe = m_lastFound >= 0 && static_cast<uint32_t>(m_lastFound) < upper ? static_cast<uint32_t>(m_lastFound)
                                                                                      : upper / 2;
    while (lower < upper) {
        auto* child = static_cast<DSGroupSubtotaller*>(m_children[probe].get());
        const int32_t order = compareGroupValues(*child, bytes, second);
        if (order == 0) {
            index = probe;
            // Updated even though the method is const: searches on one node share this memory.
            m_lastFound = static_cast<int32_t>(probe);
            return child;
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

// Tries the child found last, then the one after it, and only then searches by halving. Positions
// must have been assigned, and must rise from child to child. The index is set only when a child
// is found.
DSSubtotaller* DSSubgroupNode::findChildByPosition(uint32_t position, uint32_t& index) const
{
    const uint32_t count = getChildCount();
    if (m_lastFound >= 0 && static_cast<uint32_t>(m_lastFound) < count) {
        const uint32_t last = static_cast<uint32_t>(m_lastFound);
        if (m_children[last]->contains(position)) {
            index = last;
            return m_children[last].get();
        }
        // Walking positions in order moves to the next child.
        if (last + 1 < count && m_children[last + 1]->contains(position)) {
            index = last + 1;
            m_lastFound = static_cast<int32_t>(index);
            return m_children[index].get();
        }
    }
    uint32_t lower = 0;
    uint32_t upper = count;
    while (lower < upper) {
        const uint32_t probe = (lower + upper) / 2;
        const DSSubtotaller& child = *m_children[probe];
        if (child.contains(position)) {
            index = probe;
            m_lastFound = static_cast<int32_t>(probe);
            return m_children[probe].get();
        }
        // The child does not hold the position, so its first position tells which side to search.
        // An empty child is passed to the right.
        if (position < child.getFirstPosition())
            upper = probe;
        else
            lower = probe + 1;
    }
    return nullptr;
}

// Finds the child that holds a record number, which after sorting may be in another place than the
// position suggests.
DSSubtotaller* DSSubgroupNode::findChildByNumber(uint32_t number, uint32_t& index) const
{
    const uint32_t count = getChildCount();
    const auto holds = [number](const DSSubtotaller& child) {
        // The count is compared with the distance from the first number, after the test that this
        // distance is not negative, so no sum can overflow.
        return child.getRecordCount() != 0 && number >= child.getFirstRecordNumber() &&
            number - child.getFirstRecordNumber() < child.getRecordCount();
    };
    const auto found = [this, &index](uint32_t at) {
        index = at;
        m_lastFound = static_cast<int32_t>(at);
        return m_children[at].get();
    };
    DSTotaller& totaller = m_owner.getTotaller();
    const DSGroupSubtotalInfo* info = totaller.getTotallerInfo()->getGroupSubtotalInfo(m_level);
    // Sorted, cut or hierarchical groups are no longer in record order.
    const bool inRecordOrder = info && info->getGroupSortFields().empty() && m_owner.getMergeFlag() == 0 &&
        !info->isHierarchical() && !totaller.getGroupSelection(m_level);
    // Halving needs first record numbers that rise from child to child. Where that does not hold,
    // the children are gone through one by one.
    if (!inRecordOrder) {
        for (uint32_t i = 0; i < count; ++i)
            if (holds(*m_children[i]) || m_children[i]->getMergeFlag() != 0)
                return found(i);
        return nullptr;
    }
    uint32_t lower = 0;
    uint32_t upper = count;
    while (lower < upper) {
        const uint32_t probe = (lower + upper) / 2;
        const DSSubtotaller& child = *m_children[probe];
        if (holds(child))
            return found(probe);
        if (number < child.getFirstRecordNumber())
            upper = probe;
        else
            lower = probe + 1;
    }
    return nullptr;
}

// Keeps a single merged child for all records of this level. The first record makes it, and later
// ones extend its range by one: {0,1}, {0,2}, {0,3}.
uint32_t DSSubgroupNode::routeDrillDownRecord(DSRecord& record)
{
    // The drilled group's ancestors are single groups of all the records.
    DSTotaller& totaller = m_owner.getTotaller();
    DSSubtotaller* target = m_children.empty() ? nullptr : m_children.front().get();
    if (target) {
        // The cast holds because routeRecord sends all records of such a level here, so no other
        // kind of child is added to this node.
        auto& merged = static_cast<DSMergedGroupSubtotaller&>(*target);
        // The child has not yet counted this record, so its count is the offset of the new record
        // from the owner's first number.
        if (const uint32_t status = merged.addRange(m_owner.getFirstRecordNumber() + merged.getRecordCount(), 1))
            return status;
    } else {
        std::unique_ptr<DSMergedGroupSubtotaller> made(
            new (std::nothrow) DSMergedGroupSubtotaller(totaller, m_level, this, 1));
        if (!made)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = made->initialize())
            return status;
        made->startAt(m_owner.getFirstRecordNumber());
        if (const uint32_t status = made->addRange(m_owner.getFirstRecordNumber(), 1))
            return status;
        try {
            // Taken before the move, which leaves made empty.
            target = made.get();
            m_children.push_back(std::move(made));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        totaller.countGroup(m_level);
    }
    m_lastFound = 0;
    return target->accumulateRecord(record, 0);
}

// Works out once per node what does not change from record to record: the fields, their places and
// which shortcuts apply. It runs with the first record, so the level's info has to be settled by
// then.
void DSSubgroupNode::resolveRoute()
{
    Route route;
    DSTotaller& totaller = m_owner.getTotaller();
    route.info = totaller.getTotallerInfo()->getSubtotalInfo(m_level);
    // Applies when the level is not summarised and the totaller sets a merge flag for it.
    route.drillDown = route.info && !route.info->isSummarised() && totaller.getDrillDownMergeFlag(m_level) != 0;
    // A specified order that keeps the others together by their own value
    // gives them the order value 200.0 (set up with the level's totaller
    // info); only those records are told apart by the second group field.
    route.group = static_cast<const DSGroupSubtotalInfo*>(route.info);
    route.field = groupField();
    route.secondField =
        route.group ? dynamic_cast<RDFieldDefinition*>(route.group->getSecondGroupValueField()) : nullptr;
    DSRecordFieldReads& reads = totaller.getFieldReads();
    route.fieldPlace = route.field ? reads.placeOf(route.field) : DSRecordFieldReads::NoPlace;
    route.secondPlace = route.secondField ? reads.placeOf(route.secondField) : DSRecordFieldReads::NoPlace;
    route.type = route.field ? route.field->getValueType() : 0;
    route.text = route.field && IsStringValueType(route.type);
    route.ordersByNumber = route.secondField && route.field &&
        (route.type == DSValueType::Number || route.type == DSValueType::Currency);
    route.lastOnly = route.info && route.info->matchesLastGroupOnly(totaller.isSequential());
    // A boolean compares by its condition, which may break a group between
    // equal values.
    if (route.type != DSValueType::Boolean)
        route.exactWidth = FixedValueSize(route.type);
    // The shortcut in lastGroupHolding needs a level that matches only its last group and a field
    // whose bytes alone can prove equality: a text, or a type of fixed width.
    route.joinsLastByBytes = route.lastOnly && !route.drillDown && route.field &&
        route.fieldPlace != DSRecordFieldReads::NoPlace && route.type != DSValueType::Boolean &&
        (route.text || route.exactWidth != 0);
    route.resolved = true;
    m_route = route;
}

// True proves that the record belongs to the child. False proves nothing: 0.0 and -0.0 are equal
// numbers with different bytes. Callers then turn to the full comparison. Text bytes must be
// aligned.
bool DSSubgroupNode::holdsExactly(const DSGroupSubtotaller& child, const void* bytes) const
{
    const void* held = child.getFirstValue();
    if (!held || child.getSecondValue())
        return false;
    if (m_route.text)
        return sameText(static_cast<const char16_t*>(held), static_cast<const char16_t*>(bytes));
    return m_route.exactWidth != 0 && std::memcmp(held, bytes, m_route.exactWidth) == 0;
}

// Answers for the last child only, by comparing bytes. Null with an Ok status hands the record to
// routeRecord; a failed read is returned through status. It changes no groups, so the record can
// still be routed in full afterwards.
DSSubtotaller* DSSubgroupNode::lastGroupHolding(DSRecord& record, uint32_t& index, uint32_t& status)
{
    status = Status::Ok;
    if (!m_route.resolved)
        resolveRoute();
    if (!m_route.joinsLastByBytes || m_children.empty())
        return nullptr;
    // The read routeRecord starts with: remembered, a route asks no more
    // of the record.
    DSFieldDataValue* value = nullptr;
    status = m_owner.getTotaller().getFieldReads().readAt(record, m_route.fieldPlace, m_route.field, value);
    const void* bytes = nullptr;
    if (status != Status::Ok || !value || value->getValuePointer(bytes) != Status::Ok || !bytes)
        return nullptr;
    // A text read through a copy, a second value or a boolean's condition
    // is the route's to weigh.
    if (m_route.text && reinterpret_cast<uintptr_t>(bytes) % alignof(char16_t) != 0)
        return nullptr;
    if (m_route.ordersByNumber) {
        double first = 0.0;
        std::memcpy(&first, bytes, sizeof first);
        // An order value of 200.0 means that the second field also counts, which this shortcut
        // does not read.
        if (first == 200.0)
            return nullptr;
    }
    auto* last = static_cast<DSGroupSubtotaller*>(m_children.back().get());
    if (!holdsExactly(*last, bytes))
        return nullptr;
    index = getChildCount() - 1;
    return last;
}

// Finds the record's child group, or makes it, and passes the record on. Levels that match only
// their last group look at that one; others try the texts already routed and then search by value.
uint32_t DSSubgroupNode::routeRecord(DSRecord& record)
{
    if (!m_route.resolved)
        resolveRoute();
    if (m_route.drillDown)
        return routeDrillDownRecord(record);
    RDFieldDefinition* field = m_route.field;
    DSFieldDataValue* value = nullptr;
    const void* bytes = nullptr;
    // A record's text need not stand at an even address: it is read
    // through a copy then.
    std::u16string alignedText;
    DSRecordFieldReads& reads = m_owner.getTotaller().getFieldReads();
    if (field) {
        if (const uint32_t status = reads.readAt(record, m_route.fieldPlace, field, value))
            return status;
        if (value && value->getValuePointer(bytes) != Status::Ok)
            bytes = nullptr;
        if (bytes && m_route.text)
            bytes = AlignedStringValue(bytes, alignedText);
    }
    DSTotaller& totaller = m_owner.getTotaller();
    RDFieldDefinition* secondField = m_route.secondField;
    DSFieldDataValue* secondValue = nullptr;
    const void* second = nullptr;
    if (m_route.ordersByNumber && bytes) {
        double first = 0.0;
        std::memcpy(&first, bytes, sizeof first);
        // Only records with this order value are told apart by the second field; for the rest,
        // second stays null.
        if (first == 200.0) {
            if (const uint32_t status = reads.readAt(record, m_route.secondPlace, secondField, secondValue))
                return status;
            if (secondValue && secondValue->getValuePointer(second) != Status::Ok)
                second = nullptr;
        }
    }
    DSSubtotaller* target = nullptr;
    // A level that matches only its last group adds a new one at the end. Otherwise the search
    // sets the index.
    uint32_t index = getChildCount();
    // A value that comes back after another starts a group of its own here: the values A, A, B, A
    // give three groups.
    if (m_route.lastOnly) {
        if (!m_children.empty()) {
            auto* last = static_cast<DSGroupSubtotaller*>(m_children.back().get());
            // Records in group order mostly belong to the group opened
            // last, and hold its very value.
            if ((bytes && !second && holdsExactly(*last, bytes)) || compareGroupValues(*last, bytes, second) == 0) {
                target = last;
                index = getChildCount() - 1;
                // A boolean condition such as "change to yes" looks at the
                // record before: the group follows the records' value.
                if (field && m_route.type == DSValueType::Boolean && m_route.group &&
                    m_route.group->getSortDirection() == RDGroupOptions::OriginalOrder) {
                    // An absent boolean is held as zero. Null bytes would leave the group with no
                    // value at all.
                    const int16_t none = 0;
                    if (const uint32_t status = last->holdValue(field, bytes ? bytes : &none))
                        return status;
                }
            } else if (totaller.closesGroupsEarly())
                if (const uint32_t status = last->closeOpenGroups())
                    return status;
        }
    } else {
        // Only a string level has no second value: that comes with the
        // order value of a specified order.
        const bool byText = bytes && !second && m_route.text;
        const std::u16string_view text = byText ? static_cast<const char16_t*>(bytes) : std::u16string_view();
        if (byText) {
            const auto routed = m_routedTexts.find(text);
            // A text seen before leads straight to its group, without comparing values.
            if (routed != m_routedTexts.end())
                return routed->second->accumulateRecord(record, 0);
        }
        target = findChildByValues(bytes, index, second);
        if (target && byText) {
            try {
                // Different texts can be equal under the collation. Each such text gets its own
                // entry leading to the same group, so its next record needs no search.
                m_routedTexts.emplace(text, static_cast<DSGroupSubtotaller*>(target));
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
    }
    if (!target) {
        std::unique_ptr<DSGroupSubtotaller> made(new (std::nothrow) DSGroupSubtotaller(totaller, m_level, this));
        if (!made)
            return Status::MemoryFull;
        // The group is set up in full before it joins the children. A failure in these steps
        // leaves the list and the group count as they were.
        if (const uint32_t status = made->initialize())
            return status;
        // Without bytes the group holds no value, and it then matches other records that have
        // none.
        if (const uint32_t status = made->holdValue(field, bytes))
            return status;
        if (const uint32_t status = made->holdSecondValue(secondField, second))
            return status;
        if (const DSGroupSubtotalInfo* group = m_route.group; group && group->isHierarchical()) {
            auto* identity = dynamic_cast<RDFieldDefinition*>(group->getHierarchyInstanceField());
            auto* parentIdentity = dynamic_cast<RDFieldDefinition*>(group->getHierarchyParentField());
            if (identity && parentIdentity && identity != parentIdentity)
                if (const uint32_t status = made->captureHierarchyValues(record, identity, parentIdentity))
                    return status;
        }
        try {
            target = made.get();
            // Inserted at the place the search gave, so the children stay in the order
            // findChildByValues depends on.
            m_children.insert(m_children.begin() + index, std::move(made));
        } catch (const std::bad_alloc&) {
            return Status::MemoryFull;
        }
        // The insertion may have moved later children, so an older remembered index could point to
        // the wrong one.
        m_lastFound = static_cast<int32_t>(index);
        totaller.countGroup(m_level);
        const auto* created = static_cast<const DSGroupSubtotaller*>(target);
        // The text map serves only levels that search all their children, and only groups told
        // apart by their first value alone.
        if (!m_route.lastOnly && m_route.text && created->getFirstValue() && !created->getSecondValue()) {
            try {
                m_routedTexts.emplace(static_cast<const char16_t*>(created->getFirstValue()),
                    static_cast<DSGroupSubtotaller*>(target));
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
    }
    // The index is the group's place among its siblings at this moment; a level in original order
    // writes it into the record.
    return target->accumulateRecord(record, index);
}
