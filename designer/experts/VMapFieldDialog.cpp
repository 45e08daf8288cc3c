/*
 * Shows the model's field mapping in four trees and turns button clicks into changes of the model.
 * The model holds the mapping; after a change refreshAll fills the trees anew from it instead of
 * editing them. A field row's item data is the field's index plus one, which selectedField turns
 * back into the index the model takes. The two mapped trees run in step, row for row, and the type
 * of the selected unmapped field decides which database fields are offered.
 */
#include "designer/experts/VMapFieldDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/TreeView.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(VMapFieldDialog, CSResizeDialog)

namespace {

// The order gives each tree its slot in m_trees, whose size must match the number of ids.
constexpr int TreeIds[] = {VMapFieldDialog::UnmappedTree, VMapFieldDialog::DatabaseTree, VMapFieldDialog::MappedTree,
    VMapFieldDialog::MappedDatabaseTree};

size_t treeSlot(int treeId)
{
    for (size_t at = 0; at < std::size(TreeIds); ++at) {
        if (TreeIds[at] == treeId)
            return at;
    }
    return 0;
}

} // namespace

VMapFieldDialog::VMapFieldDialog(VMapFieldDialogModel& model, const VMapFieldTreeTexts& texts, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_model(model), m_texts(texts)
{
}

CSTreeCtrl& VMapFieldDialog::tree(int treeId)
{
    return m_trees[treeSlot(treeId)];
}

const CSTreeCtrl& VMapFieldDialog::tree(int treeId) const
{
    return m_trees[treeSlot(treeId)];
}

BOOL VMapFieldDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    if (!m_model.hasAutoMapped())
        (void)m_model.autoMapFields();
    // The tree objects need their windows before refreshAll can fill them.
    for (const int id : TreeIds)
        tree(id).SubclassDlgItem(static_cast<UINT>(id), this);
    ::SendMessageW(GetDlgItem(MatchTypeCheck), BM_SETCHECK, m_model.getMatchType() ? BST_CHECKED : BST_UNCHECKED, 0);
    refreshAll();
    addControl(UnmappedTree, 0.5, 0.5, 0, 0);
    addControl(MappedTree, 0.5, 0.5, 0, 0.5);
    addControl(DatabaseTree, 0.5, 0.5, 0.5, 0);
    addControl(MappedDatabaseTree, 0.5, 0.5, 0.5, 0.5);
    addControl(MapButton, 0, 0, 1, 0);
    addControl(MatchTypeCheck, 0, 0, 1, 0);
    addControl(UnmapButton, 0, 0, 1, 0.5);
    addControl(MappedLabel, 0, 0, 0, 0.5);
    addControl(SeparatorLine, 1, 0, 0, 0.5);
    for (const int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), HelpButton})
        addControl(static_cast<UINT>(id), 0, 0, 1, 1);
    return TRUE;
}

std::vector<HTREEITEM> VMapFieldDialog::fieldItems(int treeId) const
{
    std::vector<HTREEITEM> items;
    const CSTreeCtrl& control = tree(treeId);
    const HTREEITEM root = control.getRootItem();
    // Only the children of the first table row are fields, so a tree without a root or table row
    // gives an empty list.
    const HTREEITEM table = root ? control.getChildItem(root) : nullptr;
    for (HTREEITEM item = table ? control.getChildItem(table) : nullptr; item; item = control.getNextSiblingItem(item))
        items.push_back(item);
    return items;
}

std::vector<int32_t> VMapFieldDialog::getShownFields(int treeId) const
{
    std::vector<int32_t> fields;
    for (HTREEITEM item : fieldItems(treeId))
        fields.push_back(static_cast<int32_t>(tree(treeId).getItemData(item)) - 1);
    return fields;
}

int32_t VMapFieldDialog::selectedField(int treeId) const
{
    const HTREEITEM selected = tree(treeId).getSelectedItem();
    // Root and table rows carry data 0, so selecting one gives -1, the same as no selection.
    return selected ? static_cast<int32_t>(tree(treeId).getItemData(selected)) - 1 : -1;
}

int32_t VMapFieldDialog::selectedPosition(int treeId) const
{
    const HTREEITEM selected = tree(treeId).getSelectedItem();
    const std::vector<HTREEITEM> items = fieldItems(treeId);
    for (size_t at = 0; at < items.size(); ++at) {
        if (items[at] == selected)
            return static_cast<int32_t>(at);
    }
    // Nothing is selected, or the root or table row is.
    return -1;
}

void VMapFieldDialog::selectPosition(int treeId, int32_t position)
{
    const std::vector<HTREEITEM> items = fieldItems(treeId);
    // A position of -1 from selectedPosition changes nothing.
    if (position >= 0 && position < static_cast<int32_t>(items.size()))
        tree(treeId).SelectItem(items[static_cast<size_t>(position)]);
}

void VMapFieldDialog::fillTree(int treeId, const CString& root, const CString& table,
    const std::vector<int32_t>& fields, bool database)
{
    CSTreeCtrl& control = tree(treeId);
    control.deleteAllItemsSilently();
    const HTREEITEM rootItem = control.insertItem(root.GetString(), TVI_ROOT, TVI_LAST, -1, FALSE, 0);
    const HTREEITEM tableItem = rootItem ? control.insertItem(table.GetString(), rootItem, TVI_LAST, -1, FALSE, 0)
                                         : nullptr;
    const auto& source = database ? m_model.getDatabaseFields() : m_model.getReportFields();
    for (const int32_t field : fields) {
        // The index goes in plus one, so that field 0 differs from the 0 of the root and table
        // rows: field 3 is stored as 4.
        if (!tableItem || !control.insertItem(source[static_cast<size_t>(field)].name.GetString(), tableItem,
                              TVI_LAST, -1, FALSE, static_cast<LPARAM>(field) + 1))
            break;
    }
    if (rootItem) {
        // Done after the inserts, because a tree-view item without children does not expand; the
        // root is then scrolled back into view.
        control.expandItem(rootItem, TRUE);
        if (tableItem)
            control.expandItem(tableItem, TRUE);
        control.EnsureVisible(rootItem);
    }
    control.Invalidate(TRUE);
}

void VMapFieldDialog::refreshDatabaseTree()
{
    fillTree(DatabaseTree, m_texts.newConnection, m_texts.newTable, m_model.getOfferedDatabaseFields(m_selectedType),
        true);
    // The refill removed the selected database field, so the Map button has to be set again.
    updateButtons();
}

void VMapFieldDialog::refreshAll()
{
    CString reportFields;
    (void)reportFields.LoadString(ReportFieldsString);
    fillTree(UnmappedTree, reportFields, m_texts.oldTable, m_model.getUnmappedReportFields(), false);
    fillTree(MappedTree, reportFields, m_texts.oldTable, m_model.getMappedReportFields(), false);
    fillTree(MappedDatabaseTree, m_texts.newConnection, m_texts.newTable, m_model.getMappedDatabaseFields(), true);
    // The type of the first unmapped field has to be known before the database tree is filled;
    // with nothing left unmapped, the last type stays.
    selectPosition(UnmappedTree, 0);
    const int32_t first = selectedField(UnmappedTree);
    if (first >= 0)
        m_selectedType = m_model.getReportFields()[static_cast<size_t>(first)].valueType;
    refreshDatabaseTree();
}

void VMapFieldDialog::selectionChanged(int treeId)
{
    if (treeId == UnmappedTree) {
        const int32_t field = selectedField(UnmappedTree);
        // Refilled only for another type, so that moving between fields of one type keeps the
        // database tree's selection.
        if (field >= 0 && m_model.getReportFields()[static_cast<size_t>(field)].valueType != m_selectedType) {
            m_selectedType = m_model.getReportFields()[static_cast<size_t>(field)].valueType;
            refreshDatabaseTree();
        }
    } else if ((treeId == MappedTree || treeId == MappedDatabaseTree) && m_syncMapped) {
        // Selecting a row in the other tree can send the same notification back here; with the
        // flag off that call only updates the buttons.
        m_syncMapped = false;
        selectPosition(treeId == MappedTree ? MappedDatabaseTree : MappedTree, selectedPosition(treeId));
        m_syncMapped = true;
    }
    updateButtons();
}

void VMapFieldDialog::updateButtons()
{
    if (HWND map = GetDlgItem(MapButton))
        ::EnableWindow(map, selectedField(UnmappedTree) >= 0 && selectedField(DatabaseTree) >= 0);
    if (HWND unmap = GetDlgItem(UnmapButton))
        ::EnableWindow(unmap, selectedField(MappedTree) >= 0 && selectedField(MappedDatabaseTree) >= 0);
}

void VMapFieldDialog::onMap()
{
    const int32_t reportField = selectedField(UnmappedTree);
    // Without a selection an index is -1, which the model refuses, and nothing is refilled.
    if (!m_model.map(reportField, selectedField(DatabaseTree)))
        return;
    refreshAll();
    // The model appends the new pair, so it is the last row: with three pairs, position 2.
    selectPosition(MappedTree, static_cast<int32_t>(m_model.getMappedReportFields().size()) - 1);
    updateButtons();
}

void VMapFieldDialog::onUnmap()
{
    // The model takes positions in the mapped lists here, not field indexes, and wants both to be
    // the same.
    if (m_model.unmap(selectedPosition(MappedTree), selectedPosition(MappedDatabaseTree)))
        refreshAll();
}

BOOL VMapFieldDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == CSTN_SELCHANGED) {
        selectionChanged(static_cast<int>(wParam));
        return TRUE;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL VMapFieldDialog::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        if (id == static_cast<UINT>(MapButton)) {
            onMap();
            return TRUE;
        }
        if (id == static_cast<UINT>(UnmapButton)) {
            onUnmap();
            return TRUE;
        }
        if (id == static_cast<UINT>(MatchTypeCheck)) {
            // The setting changes which database fields are offered; the mapped trees are not
            // refilled.
            m_model.setMatchType(::SendMessageW(GetDlgItem(MatchTypeCheck), BM_GETCHECK, 0, 0) == BST_CHECKED);
            refreshDatabaseTree();
            return TRUE;
        }
        if (id == static_cast<UINT>(HelpButton)) {
            ::SendMessageW(m_hWnd, WM_COMMANDHELP, 0, 0);
            return TRUE;
        }
    }
    // OK, Cancel and everything else are left to the base class.
    return CSResizeDialog::OnCmdMsg(id, code);
}
