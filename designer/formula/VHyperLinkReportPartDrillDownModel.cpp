/*
 * Turns a list of field names joined with ";" into an ordered display and back again. setUp and
 * pasteList keep the text, empty the display and let parseList match each name against the nodes.
 * Buttons, double-clicks and drags add through the same addField, which holds the display to the
 * fields of one node. The can... methods answer from the same state, and applyToBookmark writes
 * listText to the record's bookmark.
 */
#include "designer/formula/VHyperLinkReportPartDrillDownModel.h"

#include "report/objects/RDReportPartBookmark.h"

#include <algorithm>

// Only a reference to the vector is kept, so it must outlive the model. m_shownNode is an index
// into it, so its order must not change while a field is shown.
VHyperLinkReportPartDrillDownModel::VHyperLinkReportPartDrillDownModel(const Nodes& nodes) : m_nodes(nodes) {}

void VHyperLinkReportPartDrillDownModel::setUp(const ReportPartHyperlinkRecord& record)
{
    m_list.Empty();
    // The formula bit is masked off, so a drill-down record counts with or without it. Another
    // kind, or no bookmark, leaves the list and so the display empty.
    if ((record.kind & ~ReportPartHyperlinkRecord::HyperlinkFormulaBit) == RDHyperlinkDrilldown && record.bookmark)
        m_list = record.bookmark->getReportObjectName();
    removeAll();
    parseList(m_list);
}

std::vector<VHyperLinkReportPartDrillDownModel::AvailableItem>
VHyperLinkReportPartDrillDownModel::availableItems() const
{
    std::vector<AvailableItem> items;
    for (size_t node = 0; node < m_nodes.size(); ++node) {
        const CSStringArray& fields = m_nodes[node]->getObjectNames();
        // Skipped nodes still use up their index: nodes with 2, 0 and 1 fields give {0,-1}, {0,0},
        // {0,1}, {2,-1}, {2,0}.
        if (fields.getSize() == 0)
            continue;
        items.push_back({static_cast<int32_t>(node), -1});
        for (int32_t field = 0; field < fields.getSize(); ++field)
            items.push_back({static_cast<int32_t>(node), field});
    }
    return items;
}

const CString& VHyperLinkReportPartDrillDownModel::itemText(const AvailableItem& item) const
{
    // at() throws for a node outside the range, which includes the -1 of a default item.
    const ReportPartDrillDownNode& node = *m_nodes.at(static_cast<size_t>(item.node));
    return item.isField() ? node.getObjectNames().getAt(item.field) : node.getSectionName();
}

VHyperLinkReportPartDrillDownModel::AvailableItem VHyperLinkReportPartDrillDownModel::nextAvailableItem(
    const AvailableItem& item) const
{
    const std::vector<AvailableItem> items = availableItems();
    const auto found = std::find(items.begin(), items.end(), item);
    // The item after a node's last field is the next node's header, so the result need not be a
    // field. An unknown item is returned as it came.
    return found == items.end() || found + 1 == items.end() ? item : *(found + 1);
}

bool VHyperLinkReportPartDrillDownModel::isShown(const CString& name) const
{
    // The header's section name counts as shown too, so a field named like the shown section is
    // refused.
    if (m_shownNode >= 0 && m_nodes[static_cast<size_t>(m_shownNode)]->getSectionName().CompareNoCase(name) == 0)
        return true;
    return std::any_of(
        m_fields.begin(), m_fields.end(), [&](const CString& field) { return field.CompareNoCase(name) == 0; });
}

void VHyperLinkReportPartDrillDownModel::addField(const AvailableItem& item, int32_t position)
{
    if (!item.isField())
        return;
    const CString& name = itemText(item);
    // This test comes before the change of node: with "Total" of node 0 shown, adding "total" of
    // node 1 does nothing and keeps node 0's fields.
    if (isShown(name))
        return;
    if (item.node != m_shownNode) {
        m_fields.clear();
        m_shownNode = item.node;
    }
    // The size is read after a possible clear, so a position meant for the former display, say 2,
    // becomes an append to the emptied one instead of an insert past its end.
    if (position < 0 || position > static_cast<int32_t>(m_fields.size()))
        m_fields.push_back(name);
    else
        m_fields.insert(m_fields.begin() + position, name);
}

void VHyperLinkReportPartDrillDownModel::addSelected(const std::vector<AvailableItem>& selected)
{
    // With fields of several nodes selected, each change of node empties the display, so the last
    // node that adds a field wins.
    for (const AvailableItem& item : selected)
        addField(item);
}

void VHyperLinkReportPartDrillDownModel::addAllOfNode(const AvailableItem& selected)
{
    if (selected.node < 0 || selected.node >= static_cast<int32_t>(m_nodes.size()))
        return;
    const CSStringArray& fields = m_nodes[static_cast<size_t>(selected.node)]->getObjectNames();
    // Fields already shown keep their place and the others are appended in the node's order.
    for (int32_t field = 0; field < fields.getSize(); ++field)
        addField({selected.node, field});
}

void VHyperLinkReportPartDrillDownModel::removeFields(std::vector<int32_t> indices)
{
    const size_t before = m_fields.size();
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // Erasing from the highest index down keeps the lower ones valid, and a repeated index would
    // take a neighbour too. From A, B, C, D the indices {2, 0, 2} become {0, 2}; C goes, then A,
    // and B, D remain.
    for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
        if (*index >= 0 && *index < static_cast<int32_t>(m_fields.size()))
            m_fields.erase(m_fields.begin() + *index);
    }
    // A display that held one field is emptied even when `indices` is empty, as when just the
    // header is selected. removeAll also resets the shown node, which turns canRemoveAll off.
    if (m_fields.empty() || before == 1)
        removeAll();
}

void VHyperLinkReportPartDrillDownModel::removeAll()
{
    m_fields.clear();
    m_shownNode = -1;
}

int32_t VHyperLinkReportPartDrillDownModel::moveField(int32_t index, int32_t delta)
{
    const int32_t target = index + delta;
    if (index < 0 || index >= static_cast<int32_t>(m_fields.size()) || target < 0
        || target >= static_cast<int32_t>(m_fields.size()))
        return index;
    moveFieldTo(index, target);
    return target;
}

void VHyperLinkReportPartDrillDownModel::moveFieldTo(int32_t from, int32_t to)
{
    const auto count = static_cast<int32_t>(m_fields.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    const CString name = m_fields[static_cast<size_t>(from)];
    m_fields.erase(m_fields.begin() + from);
    // `to` is the index in the finished list, for moves in either direction. Moving 0 to 2 in A,
    // B, C, D leaves B, C, D after the erase, then gives B, C, A, D.
    m_fields.insert(m_fields.begin() + to, name);
}

bool VHyperLinkReportPartDrillDownModel::pasteList(const CString& objectName)
{
    if (!m_pasteAllowed || m_readOnly)
        return false;
    m_list = objectName;
    removeAll();
    parseList(m_list);
    // The answer tells that the paste was taken, not that a name matched; a list without known
    // names leaves the display empty.
    return true;
}

bool VHyperLinkReportPartDrillDownModel::findAvailable(const CString& name, AvailableItem& item) const
{
    for (const AvailableItem& candidate : availableItems()) {
        // Case matters here, unlike in isShown. A name found in several nodes is taken from the
        // first, and `item` stays untouched when there is no match.
        if (candidate.isField() && itemText(candidate) == name) {
            item = candidate;
            return true;
        }
    }
    return false;
}

void VHyperLinkReportPartDrillDownModel::parseList(const CString& list)
{
    int32_t start = 0;
    // An empty list or a trailing ";" brings one more pass with an empty name, which is skipped.
    // For "A;B" the passes start at 0 and 2, and the next start, 4, is past the length 3.
    while (start <= list.GetLength()) {
        int32_t end = list.Find(u';', start);
        if (end < 0)
            end = list.GetLength();
        AvailableItem item;
        const CString name = list.Mid(start, end - start);
        if (!name.IsEmpty() && findAvailable(name, item))
            addField(item);
        start = end + 1;
    }
}

CString VHyperLinkReportPartDrillDownModel::listText() const
{
    CString list;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0)
            list += u";";
        list += m_fields[i];
    }
    return list;
}

bool VHyperLinkReportPartDrillDownModel::canAdd(const std::vector<AvailableItem>& selected) const
{
    // One field in the selection is enough, since addField passes over the nodes selected with it.
    return !m_readOnly && std::any_of(selected.begin(), selected.end(), [](const AvailableItem& item) {
        return item.isField();
    });
}

bool VHyperLinkReportPartDrillDownModel::canAddAll() const
{
    return !m_readOnly && !availableItems().empty();
}

bool VHyperLinkReportPartDrillDownModel::canRemove(const std::vector<int32_t>& selectedFields) const
{
    return !m_readOnly && !selectedFields.empty();
}

bool VHyperLinkReportPartDrillDownModel::canMoveUp(const std::vector<int32_t>& selectedFields) const
{
    return !m_readOnly && selectedFields.size() == 1 && selectedFields[0] > 0
        && selectedFields[0] < static_cast<int32_t>(m_fields.size());
}

bool VHyperLinkReportPartDrillDownModel::canMoveDown(const std::vector<int32_t>& selectedFields) const
{
    // With three fields, indices 0 and 1 can move down, while canMoveUp accepts 1 and 2.
    return !m_readOnly && selectedFields.size() == 1 && selectedFields[0] >= 0
        && selectedFields[0] + 1 < static_cast<int32_t>(m_fields.size());
}

int32_t VHyperLinkReportPartDrillDownModel::applyToBookmark(ReportPartHyperlinkRecord& record) const
{
    RDReportPartBookmark* bookmark = record.bookmark;
    const CString list = listText();
    if (!bookmark)
        return 0;
    // A leftover URI or data context counts as a change even when the list is the same, because
    // both are cleared below. Without a difference the record is not marked.
    if (bookmark->getReportURI().IsEmpty() && bookmark->getDataContext().IsEmpty()
        && bookmark->getReportObjectName() == list)
        return 0;
    record.changed = true;
    bookmark->setReportURI(CString());
    bookmark->setReportObjectName(list);
    bookmark->setDataContext(CString());
    return 1;
}
