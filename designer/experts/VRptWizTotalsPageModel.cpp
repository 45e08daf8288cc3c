/*
 * Edits the summaries directly in the report info's groups and treats the page's tree as a flat
 * list that nodes() builds anew for each question. The one thing the model keeps itself is
 * m_selection, an index into that list. Queries and edits turn the index into a group and summary
 * pair and reach the group's vector through summariesOf(). Inserting, removing or moving shifts
 * the indexes, so those edits set the selection again, mostly by looking up the pair with
 * nodeIndex() once the vectors have changed.
 */
#include "designer/experts/VRptWizTotalsPageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/WizardSummaryChoices.h"
#include "fields/definitions/RDFieldDefinition.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Sets field and operation only; the other members keep what SummaryWizardInfo gives them.
SummaryWizardInfo totalsPageSummaryOf(RDFieldDefinition* field, int32_t operation)
{
    SummaryWizardInfo summary;
    summary.summary = field;
    summary.operation = operation;
    return summary;
}

} // namespace

// Leaves m_selection alone although it can add nodes, so a select() meant for the filled list
// belongs after this call.
void VRptWizTotalsPageModel::addDefaultSummaries()
{
    for (const std::unique_ptr<GroupWizardInfo>& group : m_info.groups) {
        // Groups that hold a summary are skipped, so a second call adds nothing to them, while a
        // group emptied in between is filled again.
        if (!group->summaries.empty())
            continue;
        for (RDFieldDefinition* field : m_info.fields) {
            if (field && field->isNumericField() && field->isSubtotallable())
                group->summaries.push_back(totalsPageSummaryOf(field, 0));
        }
    }
}

// Two groups with two and one summaries give (0,-1), (0,0), (0,1), (1,-1), (1,0), so index 3 is
// the second group's own node.
std::vector<VRptWizTotalsPageModel::Node> VRptWizTotalsPageModel::nodes() const
{
    std::vector<Node> shown;
    for (size_t g = 0; g < m_info.groups.size(); ++g) {
        const auto group = static_cast<int32_t>(g);
        shown.push_back(Node{group, -1});
        for (int32_t s = 0; s < summaryCount(group); ++s)
            shown.push_back(Node{group, s});
    }
    return shown;
}

CString VRptWizTotalsPageModel::nodeText(const Node& node) const
{
    // A node kept from before an edit may no longer exist; it gets an empty text, here for the
    // group and below for the summary.
    if (node.group < 0 || node.group >= static_cast<int32_t>(m_info.groups.size()))
        return CString();
    if (node.isGroup()) {
        const RDFieldDefinitionInterface* field = m_info.groups[static_cast<size_t>(node.group)]->getOptions()
                                                      .getConditionField();
        return field ? field->getLongName(false) : CString();
    }
    const std::vector<SummaryWizardInfo>& own = *summariesOf(node.group);
    return node.summary < static_cast<int32_t>(own.size())
        ? WizardSummaryChoices::displayName(own[static_cast<size_t>(node.summary)]) : CString();
}

void VRptWizTotalsPageModel::select(int32_t node)
{
    const auto count = static_cast<int32_t>(nodes().size());
    // With five nodes, 4 is kept while 5 and -1 both become 0.
    m_selection = node >= 0 && node < count ? node : (count > 0 ? 0 : -1);
}

// An unset or outdated selection counts as group 0. The list is empty only when there are no
// groups, as each group adds a node of its own.
int32_t VRptWizTotalsPageModel::currentGroup() const
{
    const std::vector<Node> shown = nodes();
    return m_selection >= 0 && m_selection < static_cast<int32_t>(shown.size())
        ? shown[static_cast<size_t>(m_selection)].group : (shown.empty() ? -1 : 0);
}

// Gives the insertion place that goes with currentGroup(): with summary 2 selected it is 3. A
// selection outside the list gives 0, the start of the group currentGroup() falls back to.
int32_t VRptWizTotalsPageModel::currentPosition() const
{
    const std::vector<Node> shown = nodes();
    if (m_selection < 0 || m_selection >= static_cast<int32_t>(shown.size()))
        return 0;
    const Node& node = shown[static_cast<size_t>(m_selection)];
    return node.isGroup() ? 0 : node.summary + 1;
}

// The pointer leads into the group's vector, so it must not be used after an insertion or removal
// there. It can be written through although the method is const, because m_info is a reference.
SummaryWizardInfo* VRptWizTotalsPageModel::selectedSummary() const
{
    const std::vector<Node> shown = nodes();
    if (m_selection < 0 || m_selection >= static_cast<int32_t>(shown.size()))
        return nullptr;
    const Node& node = shown[static_cast<size_t>(m_selection)];
    return node.isGroup() ? nullptr : &(*summariesOf(node.group))[static_cast<size_t>(node.summary)];
}

int32_t VRptWizTotalsPageModel::summaryCount(int32_t group) const
{
    const std::vector<SummaryWizardInfo>* own = summariesOf(group);
    return own ? static_cast<int32_t>(own->size()) : 0;
}

std::vector<SummaryWizardInfo>* VRptWizTotalsPageModel::summariesOf(int32_t group) const
{
    // Also catches the -1 that currentGroup() returns when there are no groups.
    if (group < 0 || group >= static_cast<int32_t>(m_info.groups.size()))
        return nullptr;
    return &m_info.groups[static_cast<size_t>(group)]->summaries;
}

// Searches a freshly built list, so call it after the vectors have changed, not before. A pair
// that is not in the list gives -1, which as a selection means none.
int32_t VRptWizTotalsPageModel::nodeIndex(int32_t group, int32_t summary) const
{
    const std::vector<Node> shown = nodes();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].group == group && shown[i].summary == summary)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The position must lie between 0 and the group's summary count, which both callers ensure. If
// nothing is added, the selection stays as it was.
int32_t VRptWizTotalsPageModel::insertFields(const std::vector<RDFieldDefinition*>& fields, int32_t position)
{
    const int32_t group = currentGroup();
    std::vector<SummaryWizardInfo>* own = summariesOf(group);
    if (!own)
        return 0;
    int32_t added = 0;
    for (RDFieldDefinition* field : fields) {
        if (!field)
            continue;
        // Null fields do not count, so they leave no gap: position 1 with A, null, B puts A at 1
        // and B at 2, and the selection goes to 1 + 2 - 1 = 2.
        const int32_t at = position + added;
        own->insert(own->begin() + at,
            totalsPageSummaryOf(field, ReportWizardInfo::defaultOperationForField(field)));
        ++added;
    }
    if (added > 0)
        m_selection = nodeIndex(group, position + added - 1);
    return added;
}

int32_t VRptWizTotalsPageModel::addFields(const std::vector<RDFieldDefinition*>& fields)
{
    return insertFields(fields, currentPosition());
}

int32_t VRptWizTotalsPageModel::appendFields(const std::vector<RDFieldDefinition*>& fields)
{
    // The summary count is the place after the last one, wherever in the group the selection is.
    return insertFields(fields, summaryCount(currentGroup()));
}

bool VRptWizTotalsPageModel::removeSelected()
{
    if (!selectedSummary())
        return false;
    // Copied, because the list it comes from is gone at the end of the statement.
    const Node node = nodes()[static_cast<size_t>(m_selection)];
    std::vector<SummaryWizardInfo>& own = *summariesOf(node.group);
    own.erase(own.begin() + node.summary);
    // A summary has its group's node somewhere before it, so the index is at least 1 here and one
    // less is still a node.
    select(m_selection - 1);
    return true;
}

void VRptWizTotalsPageModel::removeAllOfCurrentGroup()
{
    const int32_t group = currentGroup();
    if (std::vector<SummaryWizardInfo>* own = summariesOf(group)) {
        own->clear();
        // Looked up after the clearing; groups further up keep their nodes, so the index found is
        // that of the now empty group's node.
        m_selection = nodeIndex(group, -1);
    }
}

bool VRptWizTotalsPageModel::canRemoveAll() const
{
    return summaryCount(currentGroup()) > 0;
}

bool VRptWizTotalsPageModel::canMoveUp() const
{
    if (!selectedSummary())
        return false;
    const Node node = nodes()[static_cast<size_t>(m_selection)];
    // Only the first summary of the first group has nowhere to go.
    return node.summary > 0 || node.group > 0;
}

bool VRptWizTotalsPageModel::canMoveDown() const
{
    if (!selectedSummary())
        return false;
    const Node node = nodes()[static_cast<size_t>(m_selection)];
    // The next group's node is the last child of this group's node.
    return node.summary + 1 < summaryCount(node.group)
        || node.group + 1 < static_cast<int32_t>(m_info.groups.size());
}

void VRptWizTotalsPageModel::moveSelected(int32_t by)
{
    // Besides requiring a selected summary, this ensures that the neighbouring group used further
    // down exists.
    if (by < 0 ? !canMoveUp() : !canMoveDown())
        return;
    const Node node = nodes()[static_cast<size_t>(m_selection)];
    std::vector<SummaryWizardInfo>& own = *summariesOf(node.group);
    const auto at = static_cast<size_t>(node.summary);
    if (by < 0 && node.summary > 0) {
        std::swap(own[at], own[at - 1]);
        m_selection = nodeIndex(node.group, node.summary - 1);
        return;
    }
    if (by > 0 && node.summary + 1 < static_cast<int32_t>(own.size())) {
        std::swap(own[at], own[at + 1]);
        m_selection = nodeIndex(node.group, node.summary + 1);
        return;
    }
    // Reached when the summary stands at the edge of its group. With groups [a, b] and [c], moving
    // b down gives [a] and [b, c]; moving c up gives [a, b, c] and an empty group.
    const int32_t target = node.group + (by < 0 ? -1 : 1);
    std::vector<SummaryWizardInfo>& other = *summariesOf(target);
    // Copied before the erase, which shifts or destroys the element.
    const SummaryWizardInfo moved = own[at];
    own.erase(own.begin() + node.summary);
    const int32_t place = by < 0 ? static_cast<int32_t>(other.size()) : 0;
    other.insert(other.begin() + place, moved);
    m_selection = nodeIndex(target, place);
}

bool VRptWizTotalsPageModel::moveSelectedTo(int32_t node)
{
    const std::vector<Node> shown = nodes();
    if (!selectedSummary() || node < 0 || node >= static_cast<int32_t>(shown.size()))
        return false;
    // Both nodes are read before the removal, because the given index counts in the list that
    // still has the dragged summary.
    const Node from = shown[static_cast<size_t>(m_selection)];
    const Node to = shown[static_cast<size_t>(node)];
    std::vector<SummaryWizardInfo>& own = *summariesOf(from.group);
    const SummaryWizardInfo moved = own[static_cast<size_t>(from.summary)];
    own.erase(own.begin() + from.summary);
    std::vector<SummaryWizardInfo>& other = *summariesOf(to.group);
    // Within one group the place applies after the removal: in [a, b, c], a dropped on c gives [b,
    // c, a], and c dropped on a gives [c, a, b]. A summary dropped on itself returns to its place.
    const int32_t place = std::min(to.isGroup() ? 0 : to.summary, static_cast<int32_t>(other.size()));
    other.insert(other.begin() + place, moved);
    m_selection = nodeIndex(to.group, place);
    return true;
}

// Changes the summary in place, so the node list and the selection stay valid.
void VRptWizTotalsPageModel::setOperation(int32_t operation)
{
    if (SummaryWizardInfo* summary = selectedSummary())
        WizardSummaryChoices::changeOperation(*summary, operation);
}

// The bounds depend on the current operation, so a new operation has to be set before its
// parameter. The number is ignored when the operation takes none.
void VRptWizTotalsPageModel::commitParameter(int32_t typed)
{
    SummaryWizardInfo* summary = selectedSummary();
    if (summary && WizardSummaryChoices::takesParameter(summary->operation))
        summary->parameter = WizardSummaryChoices::boundedParameter(summary->operation, typed);
}

// Ignored unless the current operation takes a second field; a null field is stored as given.
void VRptWizTotalsPageModel::setSecondField(RDFieldDefinition* field)
{
    SummaryWizardInfo* summary = selectedSummary();
    if (summary && WizardSummaryChoices::takesSecondField(summary->operation))
        summary->secondField = field;
}

void VRptWizTotalsPageModel::dropRepeatedSummaries()
{
    const std::vector<Node> before = nodes();
    // Kept as a pair, since removals in earlier groups shift the index. A group's node keeps its
    // -1 through the std::min at the end.
    const Node selected = m_selection >= 0 && m_selection < static_cast<int32_t>(before.size())
        ? before[static_cast<size_t>(m_selection)] : Node{0, -1};
    for (const std::unique_ptr<GroupWizardInfo>& group : m_info.groups) {
        // Started afresh for each group, so the same name may remain in two groups.
        std::set<CString> names;
        std::vector<SummaryWizardInfo>& own = group->summaries;
        for (size_t s = 0; s < own.size();) {
            // The index advances only past a summary that stays; after an erase the next one has
            // moved into the same place. A, B, A, C becomes A, B, C.
            if (names.insert(WizardSummaryChoices::displayName(own[s])).second)
                ++s;
            else
                own.erase(own.begin() + static_cast<std::ptrdiff_t>(s));
        }
    }
    // The selected node stays selected; a summary that went gives way to the one before.
    select(nodeIndex(selected.group, std::min(selected.summary, summaryCount(selected.group) - 1)));
}
