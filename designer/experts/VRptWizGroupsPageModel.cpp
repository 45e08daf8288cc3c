/*
 * Keeps the caller's group entries and their flag pairs in step: whatever is inserted, removed or
 * moved in one array is repeated at the same index in the other, unless m_flags is null as in the
 * wizard. Changes go straight into the caller's list, with no later commit. Adding, removing and
 * moving each leave m_selection on an existing group or at -1, and the calls on the selected group
 * index with it unchecked beyond that.
 */
#include "designer/experts/VRptWizGroupsPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/RVGroupCommonPageModel.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/strings/CSString.h"

#include <algorithm>
#include <new>
#include <utility>

CString VRptWizGroupsPageModel::getText(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return CString();
    const RDFieldDefinitionInterface* field = m_entries[static_cast<size_t>(index)]->getOptions().getConditionField();
    return field ? field->getFormulaName() : CString();
}

CString VRptWizGroupsPageModel::getLabel(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return CString();
    const RDGroupOptions& options = m_entries[static_cast<size_t>(index)]->getOptions();
    // The name comes from the display name of a real field definition, else from the long name of
    // another kind of field, else from the group's one-based number: index 2 without a field gives
    // "Group #3".
    CSString label;
    RDFieldDefinitionInterface* field = options.getConditionField();
    if (const RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr)
        label = CSString(definition->getDisplayName());
    else if (field)
        label = CSString(field->getLongName());
    else
        (void)label.formatResource(NumberedGroupText, {index + 1});
    // The letters are consecutive string resources in the order of the direction values, so
    // direction 1 loads string 20960.
    CString letter;
    (void)letter.LoadString(FirstDirectionLetter + static_cast<UINT>(options.getSortDirection()));
    return CString(label) + CString(u" - ") + letter;
}

void VRptWizGroupsPageModel::select(int32_t index)
{
    // An index out of range clears the selection instead of being clamped; removeSelected relies
    // on this when the last group goes.
    m_selection = index >= 0 && index < getCount() ? index : -1;
}

bool VRptWizGroupsPageModel::isGrouped(const RDFieldDefinitionInterface* field) const
{
    // Compares field pointers, not names.
    return std::any_of(m_entries.begin(), m_entries.end(),
        [field](const auto& entry) { return entry->getOptions().getConditionField() == field; });
}

bool VRptWizGroupsPageModel::addGroup(RDFieldDefinition* field, int32_t before)
{
    if (!field || (m_wizard && isGrouped(field)))
        return false;
    const RDGroupOptions options(field, RVGroupCommonPageModel::preselectedCondition(field->getValueType()),
        RDGroupOptions::Ascending);
    auto entry = std::unique_ptr<GroupWizardInfo>(new (std::nothrow) GroupWizardInfo(options));
    if (!entry)
        return false;
    // With three groups, before = 1 gives place 1, while -1 or 3 gives place 3, the end.
    const int32_t place = before >= 0 && before < getCount() ? before : getCount();
    // The flags go in first because this step can report failure; returning here leaves the
    // entries untouched and both arrays equally long.
    if (m_flags && !m_flags->insertPairAt(place, 0, 0))
        return false;
    m_entries.insert(m_entries.begin() + place, std::move(entry));
    m_selection = place;
    return true;
}

bool VRptWizGroupsPageModel::removeSelected()
{
    if (!canRemove())
        return false;
    m_entries.erase(m_entries.begin() + m_selection);
    if (m_flags)
        m_flags->removeAt(m_selection);
    // Removing group 2 selects group 1, and removing group 0 selects the new group 0. When none is
    // left, select turns that 0 into -1.
    select(m_selection > 0 ? m_selection - 1 : 0);
    return true;
}

void VRptWizGroupsPageModel::removeAll()
{
    m_entries.clear();
    if (m_flags)
        (void)m_flags->setSize(0);
    m_selection = -1;
}

void VRptWizGroupsPageModel::moveSelected(int32_t by)
{
    const int32_t target = m_selection + by;
    if (m_selection < 0 || target < 0 || target >= getCount())
        return;
    // moveGroup wants the group to land before, counted with the moved one still in place, so a
    // downward move names the one after the target. Of four groups, moving group 1 down by 1
    // passes 3 and it ends at 2.
    moveGroup(m_selection, by > 0 ? target + 1 : target);
}

void VRptWizGroupsPageModel::moveGroup(int32_t from, int32_t before)
{
    if (from < 0 || from >= getCount())
        return;
    const int32_t end = before >= 0 && before < getCount() ? before : getCount();
    // Landing before itself or before its next neighbour changes nothing, so the group is only
    // selected.
    if (end == from || end == from + 1) {
        m_selection = from;
        return;
    }
    // Taking the group out shifts the later ones down by one: from 0 to before 3 means place 2
    // after the removal, while an upward move keeps its index.
    const int32_t place = end > from ? end - 1 : end;
    std::unique_ptr<GroupWizardInfo> moved = std::move(m_entries[static_cast<size_t>(from)]);
    m_entries.erase(m_entries.begin() + from);
    m_entries.insert(m_entries.begin() + place, std::move(moved));
    if (m_flags) {
        // The pair is read before it is removed, then follows its group to the same place.
        DWORD repeat = 0, keep = 0;
        m_flags->getAt(from, repeat, keep);
        m_flags->removeAt(from);
        (void)m_flags->insertPairAt(place, repeat, keep);
    }
    m_selection = place;
}

int32_t VRptWizGroupsPageModel::getDirectionEntry() const
{
    const GroupWizardInfo* entry = getSelectedEntry();
    if (!entry)
        return -1;
    const int32_t direction = entry->getOptions().getSortDirection();
    // The direction value doubles as the list entry; other sort directions have no entry there and
    // give -1.
    return direction == RDGroupOptions::Ascending || direction == RDGroupOptions::Descending ? direction : -1;
}

void VRptWizGroupsPageModel::setDirectionEntry(int32_t entry)
{
    // Any entry but 0 sorts descending; without a selection nothing happens.
    if (GroupWizardInfo* selected = getSelectedEntry())
        selected->getOptions().setSortDirection(entry == 0 ? RDGroupOptions::Ascending : RDGroupOptions::Descending);
}

GroupWizardInfo* VRptWizGroupsPageModel::getSelectedEntry() const
{
    // The model's list keeps ownership; the pointer survives moves, since only the unique_ptr
    // changes place, but not the group's removal.
    return m_selection >= 0 ? m_entries[static_cast<size_t>(m_selection)].get() : nullptr;
}

void VRptWizGroupsPageModel::moveGroupFieldsToFront(ReportWizardInfo& info)
{
    // Groups on C and A with fields A, B, C, D give C, A, B, D. A field grouped on twice is listed
    // once, a group without a field definition is passed over, and a group field absent from the
    // list is added.
    std::vector<RDFieldDefinition*> front;
    for (const auto& group : info.groups) {
        auto* field = dynamic_cast<RDFieldDefinition*>(group->getOptions().getConditionField());
        if (field && std::find(front.begin(), front.end(), field) == front.end())
            front.push_back(field);
    }
    for (RDFieldDefinition* field : info.fields)
        if (std::find(front.begin(), front.end(), field) == front.end())
            front.push_back(field);
    info.fields = std::move(front);
}

void VRptWizGroupsPageModel::getSelectedFlags(int32_t& repeatHeader, int32_t& keepTogether) const
{
    // Both flags read as 0 when nothing is selected or there are no flags.
    DWORD repeat = 0, keep = 0;
    if (m_selection >= 0 && m_flags)
        m_flags->getAt(m_selection, repeat, keep);
    repeatHeader = static_cast<int32_t>(repeat);
    keepTogether = static_cast<int32_t>(keep);
}

void VRptWizGroupsPageModel::setSelectedFlags(int32_t repeatHeader, int32_t keepTogether)
{
    if (m_selection >= 0 && m_flags)
        m_flags->setPairAt(m_selection, repeatHeader ? 1 : 0, keepTogether ? 1 : 0);
}
