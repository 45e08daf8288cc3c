/*
 * Manages the life of a report state, from its first settings to the last counted release, and
 * runs the build of its field lists in order. Items are found by the address of their field
 * definition, and a stamp that changes when a placement is forgotten tells holders of an earlier
 * result to look again. The free functions at the top decide which groups get a slot and which
 * formulas and fields count as listed, in use or constant.
 */
#include "data/state/DSReportState.h"

#include "data/changes/DSLayoutChangeSet.h"
#include "data/state/DSReportStateSupport.h"
#include "data/state/DSTotallerInfoProvider.h"
#include "data/state/SavedDataCodePage.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"

#include <atomic>

IMPLEMENT_DYNAMIC(DSReportState, CSObject)

namespace ReportStateSupport {

// Slots are dense, so the first one without a group is the count; each step walks the groups again
// from the start.
int32_t OriginalOrderGroupCount(const RDReportDefinition* definition)
{
    int32_t count = 0;
    while (OriginalOrderGroupAt(definition, count))
        ++count;
    return count;
}

// `slot` counts only the groups in original order. With groups sorted ascending, original,
// original, slot 1 gives the group at index 2.
RDGroupAreaPair* OriginalOrderGroupAt(const RDReportDefinition* definition, int32_t slot)
{
    if (!definition || slot < 0)
        return nullptr;
    for (int32_t group = 0; group < definition->getNGroups(); ++group) {
        RDGroupAreaPair* pair = definition->getGroupAreaPair(group);
        // The decrement comes last in the condition, so that a missing pair or a group of another
        // order does not use up a slot.
        if (pair && pair->getGroupOptions().getSortDirection() == RDGroupOptions::OriginalOrder && slot-- == 0)
            return pair;
    }
    return nullptr;
}

// Formulas of other use kinds, such as the view-time selection, are not listed.
bool IsListedFormula(const RDFieldDefinitionInterface* field)
{
    if (!field || !field->isFormulaField())
        return false;
    switch (field->getUseKind()) {
    case RDFieldDefinitionInterface::ReportFormula:
    case RDFieldDefinitionInterface::GroupOrder:
    case RDFieldDefinitionInterface::RunningTotalCondition:
    case RDFieldDefinitionInterface::GroupNameFormula:
        return true;
    default:
        return false;
    }
}

bool IsReportOrGroupNameFormula(const RDFieldDefinitionInterface* field)
{
    // Without a field the kind is UseKindCount, which matches neither comparison below.
    const uint32_t useKind = field ? field->getUseKind() : RDFieldDefinitionInterface::UseKindCount;
    return useKind == RDFieldDefinitionInterface::ReportFormula
        || useKind == RDFieldDefinitionInterface::GroupNameFormula;
}

bool IsListedFormulaInUse(const RDFieldDefinitionInterface* field)
{
    return IsListedFormula(field) && field->getUseCount() > 0;
}

bool IsConstantDatabaseField(const RDFieldDefinition* field)
{
    return field && field->getEvaluationTime() == DSReportState::BeforeReading && !field->isMemoField()
        && !field->isBlobField();
}

// The table compares addresses, so an item must be entered and looked up under this one form of
// the pointer, not under the interface's own address.
void* PlacementKey(const RDFieldDefinitionInterface* field)
{
    return field ? const_cast<RDFieldDefinition*>(field->asFieldDefinition()) : nullptr;
}

} // namespace ReportStateSupport

DSReportState::DSReportState(RDReportDefinition* definition)
    : m_definition(definition), m_savedDataCodePage(GetSavedDataCodePage())
{
    // Comes before the early return, so that a state without a definition has a stamp of its own
    // too.
    notePlacementChange();
    if (!definition)
        return;
    m_sortInfo.compare = definition->getStringCompareRoutine(m_sortInfo.compareContext);
    m_comparisonMode = static_cast<uint32_t>(definition->getStringCompareMode());
    if (const RDFieldDefinitionInterface* viewTime
        = definition->getSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection))
        m_viewTimeSelectionText = viewTime->getFormulaText();
}

DSReportState::~DSReportState()
{
    // The section items watch the print-time items: they go first.
    m_sectionFormulas.deleteItems();
    (void)m_constantDatabaseItems.setSize(0);
    (void)m_recurringDatabaseItems.setSize(0);
    (void)m_groupAreaPairs.setSize(0);
    m_groupSortFields.deleteAll();
    if (const DSTotallerInfoProvider* provider = GetTotallerInfoProvider(); provider && m_totallerInfo)
        provider->releaseUse(m_totallerInfo);
    if (const DSTotallerInfoProvider* provider = GetTotallerInfoProvider(); provider && m_summaryInfoList)
        provider->releaseListUse(m_summaryInfoList);
    if (m_conversionPlan)
        m_conversionPlan->releaseReference();
}

uint32_t DSReportState::release()
{
    // A state that was never referenced is not deleted by a release.
    if (m_useCount == 0)
        return 0;
    if (--m_useCount == 0) {
        delete this;
        // The state is gone by now, so no member may be read for the result.
        return 0;
    }
    return m_useCount;
}

DSFieldOffsetItem* DSReportState::findPlacedItem(const RDFieldDefinitionInterface* definition) const
{
    return definition ? m_placedItems.find(ReportStateSupport::PlacementKey(definition)) : nullptr;
}

// Each step uses what the one before it made: the set decides which formulas count as print-time,
// the lists are filled by that time, the sections pick from the print-time list, and the layout
// places the items of the lists. A failure leaves the finished steps in place.
uint32_t DSReportState::buildFieldLists()
{
    uint32_t status = buildPrintTimeFormulaSet();
    if (status == Status::Ok)
        status = rebuildFormulaLists();
    if (status == Status::Ok)
        status = buildSectionFormulas();
    if (status == Status::Ok)
        status = fillRecordLayout();
    return status;
}

void DSReportState::notePlacementChange()
{
    // Drawn from one count for every state, so that a state made where
    // another was is not taken for it.
    static std::atomic<uint64_t> stamps{0};
    // fetch_add answers the count before the addition, so the first stamp is 1 and differs from
    // the member's initial 0. Relaxed order is enough, as the stamps need only be distinct and
    // publish no other data.
    m_placementStamp = stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The stamp moves only when a placement was really removed, so that forgetting an unplaced item
// does not make earlier lookups stale.
void DSReportState::forgetPlacedItem(const DSFieldOffsetItem* item)
{
    // An item is placed under one key at most, which may be a definition
    // that is gone: the item tells.
    if (m_placedItems.forget(item))
        notePlacementChange();
}
