#pragma once
// What the groups page edits: the group entries in group order and, at the
// same positions, their (repeat group header, keep group together) flags.
// A field of the offered list is grouped on at the end, a group dropped,
// or moved up and down with its flags.
#include "automation/designer/GroupWizardInfo.h"
#include "foundation/containers/CSDWordPairArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinition;

class VRptWizGroupsPageModel {
public:
    // Both are edited in place and must outlive the model.
    VRptWizGroupsPageModel(GroupWizardInfoList& entries, CSDWordPairArray& flags) : m_entries(entries), m_flags(flags)
    {
    }

    int32_t getCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The group's field by formula name.
    CString getText(int32_t index) const;
    int32_t getSelection() const { return m_selection; }
    void select(int32_t index);

    // A new innermost group on the field, ascending, with the condition a
    // field of its type starts with; it becomes the selection. False for no field.
    bool addGroup(RDFieldDefinition* field);
    // Drops the selected group; the one before it (or the first) is selected.
    bool removeSelected();
    bool canRemove() const { return m_selection >= 0; }
    bool canMoveUp() const { return m_selection > 0; }
    bool canMoveDown() const { return m_selection >= 0 && m_selection + 1 < getCount(); }
    void moveSelected(int32_t by);

    GroupWizardInfo* getSelectedEntry() const;
    void getSelectedFlags(int32_t& repeatHeader, int32_t& keepTogether) const;
    void setSelectedFlags(int32_t repeatHeader, int32_t keepTogether);

private:
    GroupWizardInfoList& m_entries;
    CSDWordPairArray& m_flags;
    int32_t m_selection = -1;
};
