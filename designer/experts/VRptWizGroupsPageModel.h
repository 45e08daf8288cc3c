#pragma once
// What the groups page edits: the group entries in group order and, for the
// group expert, at the same positions, their (repeat group header, keep
// group together) flags. A field of the offered list is grouped on at the
// end or before a group, a group dropped, or moved up and down with its
// flags. In the report wizard there are no flags, a field is grouped on
// once at most, each group is shown with its sort direction's letter and
// sorted ascending or descending from the direction list.
#include "automation/designer/GroupWizardInfo.h"
#include "foundation/containers/CSDWordPairArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinition;
class RDFieldDefinitionInterface;
struct ReportWizardInfo;

class VRptWizGroupsPageModel {
public:
    // Both are edited in place and must outlive the model.
    // " - A": the letter of the sort direction after the group's name.
    static constexpr UINT FirstDirectionLetter = 20959;
    // "Group #%1d", for a group without a field.
    static constexpr UINT NumberedGroupText = 17029;

    VRptWizGroupsPageModel(GroupWizardInfoList& entries, CSDWordPairArray& flags) : m_entries(entries), m_flags(&flags)
    {
    }
    // The report wizard's groups, which have no flags.
    explicit VRptWizGroupsPageModel(GroupWizardInfoList& entries) : m_entries(entries), m_wizard(true) {}

    bool isWizard() const { return m_wizard; }

    int32_t getCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The group's field by formula name.
    CString getText(int32_t index) const;
    int32_t getSelection() const { return m_selection; }
    void select(int32_t index);

    // The wizard's text of a group: the field's name shown to the user, or
    // "Group #n" without a field, then " - " and the direction's letter.
    CString getLabel(int32_t index) const;

    // A new group on the field, ascending, with the condition a field of
    // its type starts with, before the group at `before` (innermost when
    // out of range); it becomes the selection. False for no field, and in
    // the wizard for a field already grouped on.
    bool addGroup(RDFieldDefinition* field, int32_t before = -1);
    bool isGrouped(const RDFieldDefinitionInterface* field) const;
    void removeAll();
    // The drop of the group at `from` before the one at `before` (after the
    // last when out of range); it becomes the selection. Dropped right
    // after its own place it stays.
    void moveGroup(int32_t from, int32_t before);
    // The direction list's entry of the selected group: 0 ascending, 1
    // descending; -1 for none or another direction.
    int32_t getDirectionEntry() const;
    // Entry 0 sorts the selected group ascending, 1 descending; specified
    // order ranges go.
    void setDirectionEntry(int32_t entry);
    // Drops the selected group; the one before it (or the first) is selected.
    bool removeSelected();
    bool canRemove() const { return m_selection >= 0; }
    bool canMoveUp() const { return m_selection > 0; }
    bool canMoveDown() const { return m_selection >= 0 && m_selection + 1 < getCount(); }
    void moveSelected(int32_t by);

    GroupWizardInfo* getSelectedEntry() const;
    // The wizard's store: the groups' fields first in the field list, in
    // group order, and then the other fields as they stood.
    static void moveGroupFieldsToFront(ReportWizardInfo& info);
    void getSelectedFlags(int32_t& repeatHeader, int32_t& keepTogether) const;
    void setSelectedFlags(int32_t repeatHeader, int32_t keepTogether);

private:
    GroupWizardInfoList& m_entries;
    // None in the wizard.
    CSDWordPairArray* m_flags = nullptr;
    bool m_wizard = false;
    int32_t m_selection = -1;
};
