#include "designer/experts/VRptWizGroupsPageModel.h"

#include "designer/experts/RVGroupCommonPageModel.h"
#include "fields/definitions/RDFieldDefinition.h"

#include <new>
#include <utility>

CString VRptWizGroupsPageModel::getText(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return CString();
    const RDFieldDefinitionInterface* field = m_entries[static_cast<size_t>(index)]->getOptions().getConditionField();
    return field ? field->getFormulaName() : CString();
}

void VRptWizGroupsPageModel::select(int32_t index)
{
    m_selection = index >= 0 && index < getCount() ? index : -1;
}

bool VRptWizGroupsPageModel::addGroup(RDFieldDefinition* field)
{
    if (!field)
        return false;
    const RDGroupOptions options(field, RVGroupCommonPageModel::preselectedCondition(field->getValueType()),
        RDGroupOptions::Ascending);
    auto entry = std::unique_ptr<GroupWizardInfo>(new (std::nothrow) GroupWizardInfo(options));
    if (!entry || !m_flags.addPair(0, 0))
        return false;
    m_entries.push_back(std::move(entry));
    m_selection = getCount() - 1;
    return true;
}

bool VRptWizGroupsPageModel::removeSelected()
{
    if (!canRemove())
        return false;
    m_entries.erase(m_entries.begin() + m_selection);
    m_flags.removeAt(m_selection);
    select(m_selection > 0 ? m_selection - 1 : 0);
    return true;
}

void VRptWizGroupsPageModel::moveSelected(int32_t by)
{
    const int32_t target = m_selection + by;
    if (m_selection < 0 || target < 0 || target >= getCount())
        return;
    std::swap(m_entries[static_cast<size_t>(m_selection)], m_entries[static_cast<size_t>(target)]);
    DWORD repeat = 0, keep = 0, otherRepeat = 0, otherKeep = 0;
    m_flags.getAt(m_selection, repeat, keep);
    m_flags.getAt(target, otherRepeat, otherKeep);
    m_flags.setPairAt(m_selection, otherRepeat, otherKeep);
    m_flags.setPairAt(target, repeat, keep);
    m_selection = target;
}

GroupWizardInfo* VRptWizGroupsPageModel::getSelectedEntry() const
{
    return m_selection >= 0 ? m_entries[static_cast<size_t>(m_selection)].get() : nullptr;
}

void VRptWizGroupsPageModel::getSelectedFlags(int32_t& repeatHeader, int32_t& keepTogether) const
{
    DWORD repeat = 0, keep = 0;
    if (m_selection >= 0)
        m_flags.getAt(m_selection, repeat, keep);
    repeatHeader = static_cast<int32_t>(repeat);
    keepTogether = static_cast<int32_t>(keep);
}

void VRptWizGroupsPageModel::setSelectedFlags(int32_t repeatHeader, int32_t keepTogether)
{
    if (m_selection >= 0)
        m_flags.setPairAt(m_selection, repeatHeader ? 1 : 0, keepTogether ? 1 : 0);
}
