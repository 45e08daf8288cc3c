/*
 * Keeps the sort kind of one shown group and a summary choice for every wizard group, and turns
 * them into sort states and an N on the wizard's group. activate() must run first: it builds the
 * list of sortable groups and the choices that the other methods index. A position counts listed
 * groups and is mapped through m_entries to a wizard group, while m_summaryChoices is indexed by
 * the wizard group directly. Changes stay here until store(), which chooseGroup() also calls.
 */
#include "designer/experts/VRptWizTopNPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/WizardSummaryChoices.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>

void VRptWizTopNPageModel::activate()
{
    m_entries.clear();
    for (size_t g = 0; g < m_info.groups.size(); ++g) {
        const GroupWizardInfo& group = *m_info.groups[g];
        // Groups that cannot be sorted are left out, so positions and group indexes can differ: if
        // group 1 of 0, 1, 2 has no summaries, m_entries is {0, 2} and position 1 means group 2.
        if (!group.summaries.empty() && group.getOptions().getConditionField())
            m_entries.push_back(static_cast<int32_t>(g));
    }
    // The groups may have become fewer since the last visit. With none listed the position becomes
    // 0, and shownGroup() still gives null because it checks the size.
    m_position = std::clamp(m_position, 0, std::max(0, static_cast<int32_t>(m_entries.size()) - 1));
    // Sized by all wizard groups, not by the listed ones, and read afresh, so choices that were
    // not stored are dropped.
    m_summaryChoices.assign(m_info.groups.size(), 0);
    for (size_t g = 0; g < m_info.groups.size(); ++g) {
        const std::vector<SummaryWizardInfo>& own = m_info.groups[g]->summaries;
        const auto key = std::find_if(own.begin(), own.end(), [](const SummaryWizardInfo& summary) {
            return summary.sortState == SummaryWizardInfo::Ascending || summary.sortState == SummaryWizardInfo::Descending;
        });
        // A group without a sort key starts with its first summary.
        m_summaryChoices[g] = key == own.end() ? 0 : static_cast<int16_t>(key - own.begin());
    }
    const GroupWizardInfo* group = shownGroup();
    m_kind = group ? sortKindOf(*group) : NoSort;
}

CString VRptWizTopNPageModel::groupText(int32_t entry) const
{
    if (entry < 0 || entry >= static_cast<int32_t>(m_entries.size()))
        return CString();
    const RDFieldDefinitionInterface* field = m_info.groups[static_cast<size_t>(m_entries[static_cast<size_t>(entry)])]
                                                  ->getOptions().getConditionField();
    return field ? field->getFormulaName() : CString();
}

GroupWizardInfo* VRptWizTopNPageModel::shownGroup() const
{
    if (m_position < 0 || m_position >= static_cast<int32_t>(m_entries.size()))
        return nullptr;
    return m_info.groups[static_cast<size_t>(m_entries[static_cast<size_t>(m_position)])].get();
}

void VRptWizTopNPageModel::chooseGroup(int32_t position)
{
    if (position < 0 || position >= static_cast<int32_t>(m_entries.size()))
        return;
    // Must come before m_position changes, since store() writes to the group at the current
    // position.
    store();
    m_position = position;
    const GroupWizardInfo* group = shownGroup();
    m_kind = group ? sortKindOf(*group) : NoSort;
}

void VRptWizTopNPageModel::setSortKind(int32_t kind)
{
    if (kind >= NoSort && kind <= BottomGroups)
        m_kind = kind;
}

int32_t VRptWizTopNPageModel::sortKindOf(const GroupWizardInfo& group)
{
    // Both parts are needed: an N below 1 means no sort even if a summary still carries a sort
    // state.
    if (group.getOptions().getTopN() < 1 || group.summaries.empty())
        return NoSort;
    // The first summary with a sort state decides, as it does for the choice in activate().
    // Descending puts the largest values first, hence top; ascending means bottom.
    for (const SummaryWizardInfo& summary : group.summaries) {
        if (summary.sortState == SummaryWizardInfo::Descending)
            return TopGroups;
        if (summary.sortState == SummaryWizardInfo::Ascending)
            return BottomGroups;
    }
    return NoSort;
}

std::vector<CString> VRptWizTopNPageModel::summaryTexts() const
{
    std::vector<CString> texts;
    if (const GroupWizardInfo* group = shownGroup()) {
        for (const SummaryWizardInfo& summary : group->summaries)
            texts.push_back(WizardSummaryChoices::displayName(summary));
    }
    return texts;
}

int32_t VRptWizTopNPageModel::getShownSummary() const
{
    if (m_kind == NoSort || !shownGroup())
        return -1;
    return m_summaryChoices[static_cast<size_t>(m_entries[static_cast<size_t>(m_position)])];
}

void VRptWizTopNPageModel::chooseSummary(int32_t summary)
{
    const GroupWizardInfo* group = shownGroup();
    // The choice is kept even while the kind is NoSort; store() then marks no summary with it.
    if (group && summary >= 0 && summary < static_cast<int32_t>(group->summaries.size()))
        m_summaryChoices[static_cast<size_t>(m_entries[static_cast<size_t>(m_position)])] = static_cast<int16_t>(summary);
}

void VRptWizTopNPageModel::store()
{
    GroupWizardInfo* group = shownGroup();
    if (!group)
        return;
    const int16_t chosen = m_summaryChoices[static_cast<size_t>(m_entries[static_cast<size_t>(m_position)])];
    // An index that fits no summary leaves the group untouched, rather than giving it an N without
    // a sort key.
    if (m_kind != NoSort && (chosen < 0 || chosen >= static_cast<int16_t>(group->summaries.size())))
        return;
    // Every summary is rewritten, so at most one sort key remains. With kind TopGroups, choice 1
    // and three summaries, the states become NotSortKey, Descending, NotSortKey.
    for (size_t s = 0; s < group->summaries.size(); ++s) {
        int32_t state = SummaryWizardInfo::NotSortKey;
        if (m_kind != NoSort && static_cast<int16_t>(s) == chosen)
            state = m_kind == TopGroups ? SummaryWizardInfo::Descending : SummaryWizardInfo::Ascending;
        group->summaries[s].sortState = state;
    }
    // An N of 0 is what sortKindOf() reads back as NoSort.
    group->getOptions().setGroupSortOptions(m_kind == NoSort ? 0 : GroupsKept, 1, 0);
}
