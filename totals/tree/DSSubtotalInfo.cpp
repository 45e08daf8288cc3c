/*
 * Sets up and releases what one level of a totaller tree holds, and answers how the level treats
 * its records. A level starts with empty lists from initialize, which other code then fills. For a
 * group level, takeGroupOptions turns the group options into plain fields, and addGroupSortField
 * adds summary sorts that also affect the group sort kind. The matching rule is virtual, so
 * report, group and cross-tab levels each answer in their own way.
 */
#include "totals/tree/DSSubtotalInfo.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDValueRange.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSTotallerInfo.h"

#include <algorithm>
#include <new>

namespace {

// Gives getDerivedIndices something to refer to past the last level; a local list would be gone on
// return.
const CSDWordArray& emptyIndices()
{
    static const CSDWordArray empty;
    return empty;
}

} // namespace

DSSubtotalInfo::DSSubtotalInfo(DSTotallerInfo* owner) : m_totallerInfo(owner) {}

// Gives back one use of each detail totaller and of each list. The lists are null when initialize
// was not called or could not make them.
DSSubtotalInfo::~DSSubtotalInfo()
{
    for (DSTotallerInfo* detail : m_details)
        detail->release();
    if (m_summaryInfos)
        m_summaryInfos->release();
    if (m_percentageInfos)
        m_percentageInfos->release();
}

// Call once per object: the list pointers are overwritten and the level lists appended. Each list
// made gets its reference before the failure test, so the destructor's release is matched even if
// the other list is missing. A level count of 3 gives derived lists for levels 0 to 2.
uint32_t DSSubtotalInfo::initialize(uint16_t levelCount)
{
    m_summaryInfos = DSSummaryInfoList::create();
    m_percentageInfos = DSSummaryInfoList::create();
    if (m_summaryInfos)
        m_summaryInfos->addRef();
    if (m_percentageInfos)
        m_percentageInfos->addRef();
    if (!m_summaryInfos || !m_percentageInfos)
        return ReportError(Status::MemoryFull);
    try {
        for (uint16_t i = 0; i < levelCount; ++i)
            m_derived.push_back(std::make_unique<CSDWordArray>());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

const CSDWordArray& DSSubtotalInfo::getDerivedIndices(uint16_t level) const
{
    return level < m_derived.size() ? *m_derived[level] : emptyIndices();
}

CSDWordArray* DSSubtotalInfo::derivedIndices(uint16_t level)
{
    return level < m_derived.size() ? m_derived[level].get() : nullptr;
}

bool DSSubtotalInfo::isSummarised() const
{
    // With a first summarised level of 2, level 1 is computed only if it has an analysis
    // definition, level 2 in either case.
    return m_analysisDefinition || (m_totallerInfo && getGroupLevel() >= m_totallerInfo->getFirstSummarisedLevel());
}

bool DSSubtotalInfo::matchesLastGroupOnly(bool) const
{
    // The report level has one group.
    return true;
}

bool DSGroupSubtotalInfo::matchesLastGroupOnly(bool recordsInGroupOrder) const
{
    return recordsInGroupOrder || m_sortDirection == RDGroupOptions::OriginalOrder;
}

bool DSCrossTabGroupSubtotalInfo::matchesLastGroupOnly(bool) const
{
    return getSortDirection() == RDGroupOptions::OriginalOrder;
}

// The others option counts only in specified order. There, option 2 makes the order formula field
// the first group value and the condition field the second; in another order the condition field
// is first and there is no second.
void DSGroupSubtotalInfo::takeGroupOptions(const RDGroupOptions& options)
{
    m_groupOptions = options;
    const bool specified = options.getSortDirection() == RDGroupOptions::SpecifiedOrder;
    const RDValueRangeList* ranges = options.getValueRangeList();
    const int32_t others = ranges ? ranges->othersOption : 0;
    m_firstGroupValueField = specified ? options.getOrderFormulaField() : options.getConditionField();
    m_firstGroupValueDefinition = dynamic_cast<RDFieldDefinition*>(m_firstGroupValueField);
    m_discardOthers = specified && others == 1 ? 1 : 0;
    m_othersTogether = specified && others == 2 ? 1 : 0;
    m_secondGroupValueField = m_othersTogether ? options.getConditionField() : nullptr;
    m_condition = options.getCondition();
    m_sortDirection = options.getSortDirection();
    m_groupNameField = options.getGroupNameField();
    m_specifiedOrderField = options.getOrderFormulaField();
    // The group sort: the options' top N is the number of groups kept
    // (without one, the percentage of the total they make up); the groups
    // beyond are kept as others unless the options discard them. The top-N
    // word is only stored with the options. A level's summary sort fields
    // alone also sort its groups (addGroupSortField).
    m_groupSortN = static_cast<uint16_t>(std::max<int16_t>(options.getTopN(), 0));
    m_includeOthers = options.getDiscardOthers() == 0 ? 1 : 0;
    m_othersName = specified ? options.getSpecifiedOthersName() : options.getTopNOthersName();
    // The percentage gives way to a top N: N = 5 with 20 percent keeps 5 and stores 0.0, while N =
    // 0 or below stores 20. A negative percentage becomes 0.0.
    m_groupSortPercentage = m_groupSortN < 1 ? std::max(options.getTopNPercent(), 0.0) : 0.0;
    // Sort fields already added are counted here, so taking the options after addGroupSortField
    // does not lose the sort.
    m_groupSortKind = m_groupSortN > 0 || m_groupSortPercentage > 0.0 || !m_groupSortFields.empty() ? SummaryGroupSort
                                                                                                     : NoGroupSort;
    m_hierarchyInstanceField = options.getInstanceField();
    m_hierarchyParentField = options.getParentField();
    m_hierarchical = options.getHierarchicalSorting() ? 1 : 0;
}

void DSGroupSubtotalInfo::addGroupSortField(RDSortField* field)
{
    m_groupSortFields.push_back(field);
    m_noSortFields = 0;
    m_groupSortKind = SummaryGroupSort;
}

// Slot 0 is also the initial value, so the flag alone tells that a slot was set. Null bit 10, for
// example, is bit 2 of the row's byte 1.
void DSGroupSubtotalInfo::setRecordSlot(uint16_t slot, uint16_t nullBit)
{
    m_recordSlot = slot;
    m_recordSlotNullBit = nullBit;
    m_hasRecordSlot = true;
}
