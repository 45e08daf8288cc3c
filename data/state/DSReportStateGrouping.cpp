// The comparison of the report's groups and cross-tab groupings with the
// infos the saved data was grouped by.
#include "data/info/DSAnalysisObjectCatalog.h"
#include "data/info/DSCrossTabGroupInfoItem.h"
#include "data/info/DSGroupInfoItem.h"
#include "data/info/InfoItemStatus.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"

#include <vector>

namespace {

// The cast is unchecked, so the grouping infos must hold nothing but DSGroupInfoItem objects.
const DSGroupInfoItem* groupInfoAt(const DSGroupingInfo& infos, int32_t index)
{
    return static_cast<const DSGroupInfoItem*>(infos.getAt(index));
}

// The item kept for the group of `pair`; none.
const DSGroupInfoItem* groupInfoOf(const DSGroupingInfo& infos, const RDAreaPair* pair)
{
    // Matches by the identity of the area pair, not by position, so a group that was moved is
    // still found. Null tells compareGroups that the group is new.
    for (int32_t i = 0; i < infos.getSize(); ++i) {
        if (groupInfoAt(infos, i)->getAreaPair() == pair)
            return groupInfoAt(infos, i);
    }
    return nullptr;
}

} // namespace

// All three conditions must hold: specified order, a range list, and an othersOption of 1.
// compareGroups uses this to decide between refresh and refilter, and to choose the pairs kept in
// m_groupAreaPairs.
bool DSReportState::usesRangeMode(const RDGroupOptions& options)
{
    const RDValueRangeList* ranges = options.getValueRangeList();
    return options.getSortDirection() == RDGroupOptions::SpecifiedOrder && ranges && ranges->othersOption == 1;
}

// Compares groups with saved infos by position, works out what a difference demands, and only then
// replaces the infos. The three grouping flags start from 0 on each call, while the sorting, top-N
// and group-name flags are only ever raised here. Without a definition there are 0 groups, so any
// saved info counts as a change.
uint32_t DSReportState::compareGroups()
{
    DSReportStateChangeFlags& flags = m_changeFlags;
    flags.groupingChanged = 0;
    flags.groupingRequiresRefilter = 0;
    flags.groupingRequiresRefresh = 0;
    const int32_t groups = m_definition ? m_definition->getNGroups() : 0;
    for (int32_t i = 0; i < groups; ++i) {
        const RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
        const RDFieldDefinitionInterface* field = pair ? pair->getGroupOptions().getConditionField() : nullptr;
        if (field && field->getValueType() == RDFieldDefinitionInterface::StringType) {
            m_marks.stringGroupMark = 1;
            // A new comparison mode can change which strings fall together, so it matters only if
            // some group is on a string field.
            if (m_comparisonModeChanged)
                flags.groupingChanged = 1;
        }
    }
    if (groups == m_groupingInfo.getSize()) {
        for (int32_t i = 0; i < groups; ++i) {
            const RDGroupOptions& options = m_definition->getGroupAreaPair(i)->getGroupOptions();
            const DSGroupInfoItem* item = groupInfoAt(m_groupingInfo, i);
            // A difference in settings ends the loop, since the whole grouping is redone anyway.
            // Otherwise a different group sort hides a changed second formula of the same group,
            // because only one of the two flags is raised per group.
            if (item->compareSettings(options, m_changedFields)) {
                flags.groupingChanged = 1;
                break;
            }
            if (item->compareGroupSort(options))
                flags.topNChanged = 1;
            else if (item->compareSecondFormula(options, m_changedFields))
                flags.groupNameFormulaChanged = 1;
        }
    } else {
        flags.groupingChanged = 1;
    }

    if (flags.groupingChanged) {
        flags.sortingChanged = 1;
        bool added = false;
        bool refresh = false;
        // A saved range-mode group whose area pair is gone demands a refresh, and the second loop
        // is then skipped.
        for (int32_t i = 0; i < m_groupingInfo.getSize() && !refresh; ++i) {
            const DSGroupInfoItem* item = groupInfoAt(m_groupingInfo, i);
            refresh = usesRangeMode(item->getGroupOptions()) && !item->getAreaPair();
        }
        for (int32_t i = 0; i < groups && !refresh; ++i) {
            RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
            const RDGroupOptions& options = pair->getGroupOptions();
            const DSGroupInfoItem* item = groupInfoOf(m_groupingInfo, pair);
            // A new group, or a changed one, asks for a refilter if it uses range mode now; one
            // that leaves range mode asks for a refresh. Both flags can end up set: if group 1 is
            // new in range mode and group 2 leaves it, `added` is already true when the loop
            // stops.
            if (!item) {
                added = added || usesRangeMode(options);
                continue;
            }
            if (usesRangeMode(item->getGroupOptions()) && !usesRangeMode(options)) {
                refresh = true;
                break;
            }
            if (usesRangeMode(options) && item->compareSettings(options, m_changedFields))
                added = true;
        }
        if (refresh)
            flags.groupingRequiresRefresh = 1;
        if (added)
            flags.groupingRequiresRefilter = 1;
    }

    if (flags.groupingChanged || flags.topNChanged || flags.groupNameFormulaChanged) {
        // The old infos may go only now, as every comparison above reads them. If an allocation
        // fails, fewer infos than groups remain, which the next call sees as a change while the
        // number of groups stays the same.
        m_groupingInfo.deleteItems();
        for (int32_t i = 0; i < groups; ++i) {
            DSGroupInfoItem* item = DSGroupInfoItem::create(m_definition->getGroupAreaPair(i)->getGroupOptions());
            if (!item || !m_groupingInfo.add(item)) {
                delete item;
                return ReportError(InfoItemStatus::GroupingInfoFailed, ReportError(Status::MemoryFull));
            }
        }
    }
    if (flags.groupingChanged) {
        (void)m_groupAreaPairs.setSize(0);
        // Collects only the pairs in range mode, in group order, so a position in this list is not
        // a group number.
        for (int32_t i = 0; i < groups; ++i) {
            RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
            if (usesRangeMode(pair->getGroupOptions()) && !m_groupAreaPairs.add(pair))
                return ReportError(InfoItemStatus::GroupingInfoFailed, ReportError(Status::MemoryFull));
        }
    }
    return Status::Ok;
}

// Each cross-tab is matched with its saved info, and the matched info is removed, so what remains
// belongs to cross-tabs no longer present. The flag is raised here but never cleared.
uint32_t DSReportState::compareCrossTabGroupings()
{
    const DSAnalysisObjectCatalog* catalog = GetAnalysisObjectCatalog();
    const std::vector<DSCrossTabSource*> crossTabs
        = catalog && m_definition ? catalog->getCrossTabs(m_definition) : std::vector<DSCrossTabSource*>();
    for (DSCrossTabSource* crossTab : crossTabs) {
        const uint16_t code = crossTab->validateDefinition();
        int32_t index = -1;
        auto* item = static_cast<DSCrossTabGroupInfoItem*>(m_crossTabGroupingInfo.findItem(crossTab, index));
        if (!item) {
            // A cross-tab without a saved info counts as a change only if its validation code is
            // not 0.
            if (code != 0)
                m_changeFlags.crossTabGroupingChanged = 1;
            continue;
        }
        if (item->hasChanged(crossTab, m_changedFields)) {
            m_changeFlags.crossTabGroupingChanged = 1;
            // The grouping state is reset only if the changed cross-tab validated with code 0.
            if (code == 0)
                crossTab->resetGroupingState();
        }
        if (item->getValidationCode() != code)
            m_changeFlags.crossTabGroupingChanged = 1;
        m_crossTabGroupingInfo.deleteItemAt(index);
    }
    // Suppose infos were saved for A with code 0 and B with code 3, and the report now has an
    // unchanged A and a new C with code 0. A is matched, C raises nothing, and B, left over with
    // 3, raises the flag.
    for (int32_t i = 0; i < m_crossTabGroupingInfo.getSize(); ++i) {
        if (static_cast<const DSCrossTabGroupInfoItem*>(m_crossTabGroupingInfo.item(i))->getValidationCode() != 0)
            m_changeFlags.crossTabGroupingChanged = 1;
    }
    m_crossTabGroupingInfo.deleteItems();
    for (DSCrossTabSource* crossTab : crossTabs) {
        // The infos are built anew even if nothing changed, because the matching above used up the
        // old ones.
        DSCrossTabGroupInfoItem* item = DSCrossTabGroupInfoItem::create(crossTab);
        if (!item || !m_crossTabGroupingInfo.add(item)) {
            delete item;
            return ReportError(InfoItemStatus::GroupingInfoFailed, ReportError(Status::MemoryFull));
        }
    }
    return Status::Ok;
}
