/*
 * Keeps a working copy of the wizard's fields, without nulls or repeats, together with the
 * selected position. load() fills the copy, the editing methods change only the copy, and store()
 * writes it to the record. Each edit also corrects the selection, so that it is -1 or a valid
 * index.
 */
#include "designer/experts/VRptWizFieldsPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "fields/definitions/RDFieldDefinition.h"

#include <algorithm>

void VRptWizFieldsPageModel::load()
{
    m_fields.clear();
    for (RDFieldDefinition* field : m_info.fields) {
        if (field && !contains(field))
            m_fields.push_back(field);
    }
    m_selection = m_fields.empty() ? -1 : 0;
}

void VRptWizFieldsPageModel::store() const
{
    m_info.fields = m_fields;
    if (m_info.fields.empty()) {
        m_info.groups.clear();
        return;
    }
    // Group fields come first, then the remaining ones in display order: fields A, B, C with a
    // group on C are stored as C, A, B. A group whose condition is not a field is passed over, and
    // two groups on one field add it once.
    std::vector<RDFieldDefinition*> ordered;
    for (const std::unique_ptr<GroupWizardInfo>& group : m_info.groups) {
        auto* field = dynamic_cast<RDFieldDefinition*>(group->getOptions().getConditionField());
        if (field && std::find(ordered.begin(), ordered.end(), field) == ordered.end())
            ordered.push_back(field);
    }
    for (RDFieldDefinition* field : m_fields) {
        if (std::find(ordered.begin(), ordered.end(), field) == ordered.end())
            ordered.push_back(field);
    }
    m_info.fields = std::move(ordered);
}

int32_t VRptWizFieldsPageModel::indexOf(const RDFieldDefinition* field) const
{
    const auto found = std::find(m_fields.begin(), m_fields.end(), field);
    return found == m_fields.end() ? -1 : static_cast<int32_t>(found - m_fields.begin());
}

void VRptWizFieldsPageModel::select(int32_t index)
{
    m_selection = index >= 0 && index < getCount() ? index : -1;
}

bool VRptWizFieldsPageModel::add(RDFieldDefinition* field, int32_t before)
{
    if (!field || contains(field))
        return false;
    const int32_t at = before < 0 || before > getCount() ? getCount() : before;
    m_fields.insert(m_fields.begin() + at, field);
    // An insertion at or before the selection pushes the selected field down: with 1 selected,
    // adding at 0 makes it 2.
    if (m_selection >= at)
        ++m_selection;
    if (getCount() == 1)
        m_selection = 0;
    return true;
}

void VRptWizFieldsPageModel::move(int32_t from, int32_t before)
{
    if (from < 0 || from >= getCount())
        return;
    RDFieldDefinition* field = m_fields[static_cast<size_t>(from)];
    int32_t at = before < 0 || before > getCount() ? getCount() : before;
    m_fields.erase(m_fields.begin() + from);
    // The target was counted with the field still in the list. Moving A before D in A, B, C, D
    // gives 3, which becomes 2 once A is out: B, C, A, D.
    if (at > from)
        --at;
    m_fields.insert(m_fields.begin() + at, field);
    m_selection = at;
}

void VRptWizFieldsPageModel::removeAt(int32_t index)
{
    if (index < 0 || index >= getCount())
        return;
    m_fields.erase(m_fields.begin() + index);
    // Removing the selected field selects the one that follows it, or the new last one if it was
    // at the end.
    if (m_selection > index || m_selection >= getCount())
        --m_selection;
    if (m_fields.empty())
        m_selection = -1;
}

bool VRptWizFieldsPageModel::removeSelected()
{
    if (m_selection < 0)
        return false;
    removeAt(m_selection);
    return true;
}

void VRptWizFieldsPageModel::removeAll()
{
    m_fields.clear();
    m_selection = -1;
}

void VRptWizFieldsPageModel::moveSelected(int32_t by)
{
    const int32_t target = m_selection + by;
    if (m_selection < 0 || target < 0 || target >= getCount())
        return;
    std::swap(m_fields[static_cast<size_t>(m_selection)], m_fields[static_cast<size_t>(target)]);
    m_selection = target;
}
