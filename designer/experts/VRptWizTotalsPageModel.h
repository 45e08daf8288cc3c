#pragma once
// What the report wizard's "Summaries" page edits: the summaries of each
// wizard group, shown as one list of nodes (each group's node followed by
// its summaries, groups in order, each nested under the one before). A
// group without summaries starts with the sums of the chosen numeric
// fields. Fields are added at the selected place of the current group;
// the selected summary is removed, moved up or down (across a group node
// into the neighbouring group) or changed in operation, second field or
// parameter. Leaving the page keeps one summary of each name per group.
#include "automation/designer/GroupWizardInfo.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;
struct ReportWizardInfo;

class VRptWizTotalsPageModel {
public:
    struct Node {
        int32_t group = 0;
        // -1 for the group's own node.
        int32_t summary = -1;

        bool isGroup() const { return summary < 0; }
    };

    explicit VRptWizTotalsPageModel(ReportWizardInfo& info) : m_info(info) {}

    // Every group without summaries gets a sum of each chosen field that is
    // a numeric field usable in totals, in the fields' order.
    void addDefaultSummaries();

    std::vector<Node> nodes() const;
    // A group: its condition field's name; a summary: its display name.
    CString nodeText(const Node& node) const;
    // The selected node's index in nodes(); -1 for none.
    int32_t getSelection() const { return m_selection; }
    // An index out of range selects the first node (none without groups).
    void select(int32_t node);
    // The selected node's group, -1 without groups; with a summary selected
    // the place after it, with a group node 0.
    int32_t currentGroup() const;
    int32_t currentPosition() const;
    SummaryWizardInfo* selectedSummary() const;
    int32_t summaryCount(int32_t group) const;

    // Inserts a summary of each field (default operation) at consecutive
    // places from the current position; the last added is selected. The
    // number added.
    int32_t addFields(const std::vector<RDFieldDefinition*>& fields);
    // Appends a summary of each field to the current group.
    int32_t appendFields(const std::vector<RDFieldDefinition*>& fields);
    // The node before the removed summary is selected.
    bool removeSelected();
    void removeAllOfCurrentGroup();
    bool canRemove() const { return selectedSummary() != nullptr; }
    bool canRemoveAll() const;
    bool canMoveUp() const;
    bool canMoveDown() const;
    // One visible place up (-1) or down (1); crossing a group node puts the
    // summary at the end of the group before or the start of the group after.
    void moveSelected(int32_t by);
    // The selected summary dragged onto a node: onto a summary it takes
    // that summary's place, onto a group's node the first place of that
    // group; it stays selected. False for no summary or node.
    bool moveSelectedTo(int32_t node);

    // The selected summary's details.
    void setOperation(int32_t operation);
    void commitParameter(int32_t typed);
    void setSecondField(RDFieldDefinition* field);

    // Leaving the page: a later summary of a group named as an earlier one goes.
    void dropRepeatedSummaries();

private:
    int32_t nodeIndex(int32_t group, int32_t summary) const;
    std::vector<SummaryWizardInfo>* summariesOf(int32_t group) const;
    int32_t insertFields(const std::vector<RDFieldDefinition*>& fields, int32_t position);

    ReportWizardInfo& m_info;
    int32_t m_selection = -1;
};
