/*
 * Moves tables between a database explorer and the report, and shows the report's tables in a
 * second tree. Buttons, menu commands, label edits and drags all end in calls to the report's data
 * interface, after which refreshSelectedTables rebuilds the right tree from the report instead of
 * patching it. Each table item carries its index in the report plus one, and tableOf relies on
 * this, so the tree must be rebuilt whenever the table list changes. Adding and removing also
 * notify the sheet. A drag only records its source tree and selects the item; the drop then runs
 * the same code as the buttons.
 */
#include "designer/database/VDataTablesPage.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/explorer/DbItem.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/database/ExplorerSelection.h"
#include "designer/database/ConnectionNodeProperties.h"
#include "designer/database/DBEPropertiesDlg.h"
#include "designer/database/OfferedDatabaseFile.h"
#include "designer/database/TreeBitmapImages.h"
#include "platform/user/Cursors.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "designer/experts/VWizardSheet.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/TreeView.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/MouseButtons.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Menus.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(VDataTablesPage, VWizardPage)

namespace {

// A connection counts as the repository's when it has a "Repository URI" property that is not
// empty; a missing property and an empty one are treated alike.
bool isRepositoryConnection(const DBDatabaseConnection& connection)
{
    CString uri;
    return connection.getStringProperty(u"Repository URI", uri) && !uri.IsEmpty();
}

} // namespace

// The explorer is given this page as its owner and reaches it through itemsMarked and
// removeTableFromReport, so its own menu changes the report by the same methods as the buttons.
VDataTablesPage::VDataTablesPage(VWizardSheet& sheet)
    : VWizardPage(sheet, TemplateId, CaptionId, 0, TemplateId, 0),
      m_explorer(sheet.getDataInterface(), DbTreeCtrl::DatabaseExpertMode, this)
{
}

VDataTablesPage::~VDataTablesPage() = default;

DBDataInterface* VDataTablesPage::data() const
{
    return getSheet().getDataInterface();
}

BOOL VDataTablesPage::OnInitDialog()
{
    VWizardPage::OnInitDialog();
    // Both trees are attached to their dialog controls first; the calls below, from images to
    // filling, need their windows.
    m_selected.SubclassDlgItem(static_cast<UINT>(SelectedTree), this);
    m_explorer.SubclassDlgItem(static_cast<UINT>(ExplorerTree), this);
    m_explorer.enableMultiSelect();
    // The tree's first image is its blank one; a connection is 1, a table 2.
    m_selected.useImageChecks(TRUE);
    // insertItem is later called with ConnectionImage and TableImage, so a change to this order
    // would put the wrong pictures on the nodes.
    for (int32_t id : {ConnectionBitmap, TableBitmap, ProcedureBitmap}) {
        CBitmap bitmap;
        LoadTreeBitmap(id, bitmap);
        (void)m_selected.addImage(&bitmap);
    }
    (void)m_selected.loadStateImages(StateBitmap, StateImageWidth, 1, RGB(255, 255, 255));
    (void)addControl(ExplorerTree, 0.5, 1.0, 0.0, 0.0);
    (void)addControl(SelectedTree, 0.5, 1.0, 0.5, 0.0);
    for (int id : {SelectedLabel, AddButton, AddAllButton, RemoveButton, RemoveAllButton})
        (void)addControl(id, 0.0, 0.0, 0.5, 0.0);
    (void)m_explorer.fillTree();
    OpenOfferedDatabaseFile(m_explorer);
    refreshSelectedTables();
    return TRUE;
}

BOOL VDataTablesPage::OnSetActive()
{
    // Opened to rename the report's tables: the first table is the one in hand.
    if (getSheet().isAliasEditMode()) {
        // The root's first child is the first table under the first connection. With no tables
        // there is no root and the selection is left alone.
        if (HTREEITEM root = m_selected.GetRootItem(); root && m_selected.GetChildItem(root))
            m_selected.SelectItem(m_selected.GetChildItem(root));
    }
    if (!VWizardPage::OnSetActive())
        return FALSE;
    m_heading.apply(m_hWnd, Heading);
    return TRUE;
}

void VDataTablesPage::refreshSelectedTables()
{
    // Deleting the items makes their handles invalid, so the list keyed by those handles is
    // emptied with them.
    m_selected.DeleteAllItems();
    m_connectionItems.clear();
    DBDataInterface* report = data();
    const DBDatabaseTableList* tables = report ? &report->getTables() : nullptr;
    // Holds indices into the report's table list, so sorting changes what is shown first while
    // each entry still names its table.
    std::vector<int32_t> order;
    for (int32_t index = 0; tables && index < tables->getSize(); ++index) {
        if (VWizardSheet::isTopLevelTable(*report, index))
            order.push_back(index);
    }
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    // The sort is by alias without regard to case, and stable, so aliases that compare equal keep
    // the report's order. Connections follow the order of their first table in this list.
    if (options && options->sortTableNames) {
        std::stable_sort(order.begin(), order.end(), [&](int32_t left, int32_t right) {
            return tables->getTable(left)->getAlias().CompareNoCase(tables->getTable(right)->getAlias()) < 0;
        });
    }
    // One node a connection object: a table goes under the node of the first
    // table on the same connection, whatever the two connections' texts.
    std::vector<std::pair<IQEConnection*, HTREEITEM>> nodes;
    for (int32_t index : order) {
        const DBDatabaseTable& table = *tables->getTable(index);
        DBDatabaseConnection connection;
        // A table whose connection cannot be read is left out of the tree; the others are still
        // shown.
        if (table.getConnection(connection) != Status::Ok)
            continue;
        // The connection pointers in nodes are only compared, never followed.
        auto node = std::find_if(nodes.begin(), nodes.end(),
            [&](const std::pair<IQEConnection*, HTREEITEM>& each) { return each.first == connection.get(); });
        if (node == nodes.end()) {
            CString text = connection.getServerText();
            if (text.IsEmpty())
                text = table.getConnectionText();
            // A connection whose properties cannot be read is left out with its table.
            std::unique_ptr<DbItem> item;
            if (MakeConnectionNodeItem(connection, text, item) != Status::Ok)
                continue;
            // The last argument is the item data: 0 for a connection, the index plus one for a
            // table. The report's third table, index 2, gets 3, and tableOf takes the one off
            // again.
            HTREEITEM made = m_selected.insertItem(text.GetString(), TVI_ROOT, TVI_LAST, ConnectionImage, TRUE, 0);
            if (!made)
                continue;
            m_selected.setStateImage(made, isRepositoryConnection(connection) ? RepositoryState : LocalState);
            // m_connectionItems owns the item from here on, so the pointer that connectionItemOf
            // returns is good only until the next refresh.
            m_connectionItems.emplace_back(made, std::move(item));
            // Inserting may move the vector's storage, so node is taken anew from the result
            // before it is used below.
            node = nodes.insert(nodes.end(), {connection.get(), made});
        }
        (void)m_selected.insertItem(table.getAlias().GetString(), node->second, TVI_LAST, TableImage, FALSE, index + 1);
    }
    // Expanded only now, since a node without children has nothing to expand.
    for (const auto& node : nodes)
        m_selected.Expand(node.second, TVE_EXPAND);
    // The rebuild dropped the selection, and the remove buttons depend on it and on the tree
    // having items.
    updateButtons();
}

void VDataTablesPage::updateButtons()
{
    // Remove needs a selected item with a parent, that is, a table; Remove All needs just one node
    // in the tree.
    const HTREEITEM chosen = m_selected.m_hWnd ? m_selected.GetSelectedItem() : nullptr;
    ::EnableWindow(GetDlgItem(AddButton), m_explorer.m_hWnd && ExplorerSelectionHolds(m_explorer, false));
    ::EnableWindow(GetDlgItem(AddAllButton), m_explorer.m_hWnd && ExplorerSelectionHolds(m_explorer, true));
    ::EnableWindow(GetDlgItem(RemoveButton), chosen && m_selected.GetParentItem(chosen));
    ::EnableWindow(GetDlgItem(RemoveAllButton), m_selected.m_hWnd && m_selected.GetRootItem());
    // Disabling the button that has the focus can leave the thread without any focus window. The
    // page then takes it, so keyboard input still has somewhere to go.
    if (!::GetFocus())
        (void)::SetFocus(m_hWnd);
}

void VDataTablesPage::onDatabaseAdded()
{
    // The tree is rebuilt before the sheet hears of the change. The sheet gets false here, while
    // removeSelected and removeAll pass true.
    refreshSelectedTables();
    getSheet().onTablesChanged(false);
}

void VDataTablesPage::addSelected(bool containers)
{
    // The explorer's selection is consumed before it moves on. The refresh comes last, so the add
    // buttons are set for the new selection and not for the items just added.
    AddExplorerSelection(m_explorer, containers);
    selectNextExplorerItem();
    onDatabaseAdded();
}

// Repeated clicks add consecutive items: the next sibling, else the first
// child of the parent's next sibling, else nothing.
void VDataTablesPage::selectNextExplorerItem()
{
    const HTREEITEM current = m_explorer.GetSelectedItem();
    if (!current)
        return;
    // With a1 and a2 under A, and b1 under A's next sibling B, a1 leads to a2 and a2 to b1. After
    // b1 the selection is cleared if B has no sibling after it; an uncle without child items gives
    // nothing either.
    HTREEITEM next = m_explorer.GetNextSiblingItem(current);
    if (!next) {
        const HTREEITEM parent = m_explorer.GetParentItem(current);
        const HTREEITEM uncle = parent ? m_explorer.GetNextSiblingItem(parent) : nullptr;
        next = uncle ? m_explorer.GetChildItem(uncle) : nullptr;
    }
    if (next)
        m_explorer.SelectItem(next);
    else
        m_explorer.SelectItem(nullptr);
}

CString VDataTablesPage::aliasOf(HTREEITEM item) const
{
    // Empty for no item as well as for a connection, so callers use an empty alias as the test for
    // "not a table".
    return item && m_selected.GetParentItem(item) ? m_selected.GetItemText(item) : CString();
}

bool VDataTablesPage::removeTable(const CString& alias, bool ask, bool noRefresh)
{
    DBDataInterface* report = data();
    DBDatabaseTable* table = report ? report->findTableByAlias(alias) : nullptr;
    if (!table) {
        // An unknown alias is reported to the user; without a report the call fails silently.
        if (report)
            (void)ShowError(ReportError(Status::TableNotFound, 0, alias), m_hWnd);
        return false;
    }
    bool askFirst = ask;
    const uint32_t status = report->removeTable(table, 1, askFirst);
    // Cancelling the question is the user's choice and shows no error, but the method still
    // returns false.
    if (status != Status::Ok && status != Status::UserCancelled)
        (void)ShowError(status, m_hWnd);
    // Runs whatever the status was. Callers that pass noRefresh rebuild the tree and tell the
    // sheet themselves.
    if (!noRefresh)
        onDatabaseAdded();
    return status == Status::Ok;
}

bool VDataTablesPage::removeTableFromReport(DBDatabaseTable& table)
{
    // The alias is copied out first, because the table object may be gone once removeTable has
    // done its work.
    const CString alias = table.getAlias();
    return removeTable(alias, true, false);
}

bool VDataTablesPage::areDatabaseFieldsUsed() const
{
    const DBDataInterface* report = data();
    for (int32_t index = 0; report && index < report->getNumberOfTables(); ++index) {
        // One table with a used field settles the answer, so the loop stops there. Without a
        // report the answer is false.
        if (report->countFieldsOfTable(*report->getTables().getTable(index)) > 0)
            return true;
    }
    return false;
}

void VDataTablesPage::removeSelected()
{
    // Empty when nothing or a connection is selected; nothing is removed then.
    const CString alias = aliasOf(m_selected.GetSelectedItem());
    if (alias.IsEmpty())
        return;
    (void)removeTable(alias, true, true);
    // Done even if the user declined. removeTable was told not to refresh, so the sheet hears of
    // this once, with true, and not also with false from onDatabaseAdded.
    refreshSelectedTables();
    getSheet().onTablesChanged(true);
}

void VDataTablesPage::removeAll()
{
    // This one question stands for the whole list: the removals below pass false for ask, so the
    // user is not asked again for each table.
    if (areDatabaseFieldsUsed()
        && MessageBoxFromResourcesForWindow(m_hWnd, RemoveAllCaption, RemoveAllText, MB_OKCANCEL | MB_ICONQUESTION)
            != IDOK)
        return;
    // Aliases are gathered before anything is removed, since a removal may shift the indices
    // stored in the items of later tables.
    std::vector<CString> aliases;
    for (HTREEITEM node = m_selected.GetRootItem(); node; node = m_selected.GetNextSiblingItem(node)) {
        for (HTREEITEM item = m_selected.GetChildItem(node); item; item = m_selected.GetNextSiblingItem(item)) {
            if (const CString alias = aliasOf(item); !alias.IsEmpty())
                aliases.push_back(alias);
        }
    }
    // A table that cannot be removed shows its error and the loop goes on with the next; the
    // rebuild afterwards shows what is left.
    for (const CString& alias : aliases)
        (void)removeTable(alias, false, true);
    refreshSelectedTables();
    getSheet().onTablesChanged(true);
}

BOOL VDataTablesPage::OnCmdMsg(UINT id, int code)
{
    if (code != BN_CLICKED)
        return VWizardPage::OnCmdMsg(id, code);
    switch (id) {
    case AddButton:
        addSelected(false);
        return TRUE;
    case AddAllButton:
        addSelected(true);
        return TRUE;
    case RemoveButton:
        removeSelected();
        return TRUE;
    case RemoveAllButton:
        removeAll();
        return TRUE;
    default:
        return VWizardPage::OnCmdMsg(id, code);
    }
}

DBDatabaseTable* VDataTablesPage::tableOf(HTREEITEM item) const
{
    DBDataInterface* report = data();
    if (!report || !item || !m_selected.GetParentItem(item))
        return nullptr;
    // Undoes the plus one from refreshSelectedTables: item data 3 gives place 2. The range check
    // covers data 0, which gives -1, and a tree that is older than the table list.
    const auto place = static_cast<int32_t>(m_selected.getItemData(item)) - 1;
    return place >= 0 && place < report->getNumberOfTables() ? report->getTables().getTable(place) : nullptr;
}

DbItem* VDataTablesPage::connectionItemOf(HTREEITEM item) const
{
    for (const auto& [node, connection] : m_connectionItems)
        if (node == item)
            return connection.get();
    return nullptr;
}

bool VDataTablesPage::isCommand(const DBDatabaseTable& table)
{
    // The kind settles it without reading the connection. Otherwise both the DLL name, compared
    // without regard to case, and a query text that is not empty are required.
    if (table.getTableKind() == DBCommandTableKind)
        return true;
    if (table.getConnectionDLLName().CompareNoCase(u"lmdb_query.dll") != 0)
        return false;
    DBDatabaseConnection connection(table.getOwner());
    CString query;
    return table.getConnection(connection) == Status::Ok && connection.getStringProperty(u"Lumora SQL Query", query)
        && !query.IsEmpty();
}

void VDataTablesPage::showContextMenu(HTREEITEM item)
{
    if (!item)
        return;
    DBDatabaseTable* table = tableOf(item);
    const bool command = table && isCommand(*table);
    HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(MenuId)));
    // The popup belongs to the loaded menu, so destroying menu frees both, here and after
    // tracking.
    HMENU popup = menu ? GetSubMenu(menu, command ? 0 : 1) : nullptr;
    if (!popup) {
        if (menu)
            DestroyMenu(menu);
        return;
    }
    // One of two entries is grayed: a command from the repository cannot be edited until it is
    // disconnected, and one outside it has nothing to disconnect from.
    if (command) {
        DBDatabaseConnection connection(table->getOwner());
        const bool fromRepository = table->getConnection(connection) == Status::Ok && isRepositoryConnection(connection);
        EnableMenuItem(popup, fromRepository ? EditCommandCommand : DisconnectFromRepositoryCommand,
            MF_BYCOMMAND | MF_GRAYED);
        // Commands are put into the repository from the explorer, not here.
        EnableMenuItem(popup, AddToRepositoryCommand, MF_BYCOMMAND | MF_GRAYED);
    } else if (!table) {
        // A connection node shares popup 1 with tables but has no alias to rename.
        EnableMenuItem(popup, RenameCommand, MF_BYCOMMAND | MF_GRAYED);
    }
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND. A dismissed
    // menu gives 0, which runMenuCommand ignores.
    const auto chosen
        = static_cast<UINT>(TrackPopupMenuEx(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, m_hWnd, nullptr));
    DestroyMenu(menu);
    runMenuCommand(chosen, item);
}

void VDataTablesPage::beginTreeDrag(int treeId, HTREEITEM item)
{
    // Only a table of the right tree is dragged out of it, never a connection.
    if (!item || (treeId == SelectedTree && aliasOf(item).IsEmpty()))
        return;
    // The drop acts on the selection through addSelected or removeSelected, so the dragged item
    // has to be the selected one.
    if (treeId == ExplorerTree)
        m_explorer.SelectItem(item);
    else
        m_selected.SelectItem(item);
    m_dragTree = treeId;
    m_dragItem = item;
    // The capture taken next sends mouse moves and the release to the page even over the trees or
    // outside the window, which is how OnWndMsg gets to see them.
    beginDrag();
    ::SetCapture(m_hWnd);
    (void)::SetCursor(dragCursor(treeId == ExplorerTree, treeId == SelectedTree));
}

void VDataTablesPage::endDrag()
{
    VWizardPage::endDrag();
    m_dragTree = 0;
    m_dragItem = nullptr;
    showInsertMark(false);
    // Another window may have taken the capture already, so it is released only while the page
    // holds it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    (void)::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

// A table from the explorer goes after the tables there are: the mark sits
// after the last connection, which is scrolled into view.
void VDataTablesPage::showInsertMark(bool shown)
{
    if (!m_selected.m_hWnd)
        return;
    // When the mark is to be hidden, or the tree is empty, last stays null, and SetInsertMark with
    // null takes the mark away.
    HTREEITEM last = nullptr;
    for (HTREEITEM root = shown ? m_selected.GetRootItem() : nullptr; root; root = m_selected.GetNextSiblingItem(root))
        last = root;
    if (last)
        (void)m_selected.EnsureVisible(last);
    (void)m_selected.SetInsertMark(last, TRUE);
}

bool VDataTablesPage::overSelectedTree(POINT point) const
{
    // Both the rectangle and the point are compared in screen coordinates. point is a copy, so the
    // caller's value stays in client coordinates.
    RECT right;
    ::GetWindowRect(m_selected.m_hWnd, &right);
    ::ClientToScreen(m_hWnd, &point);
    return PtInRect(&right, point) != FALSE;
}

void VDataTablesPage::dropTreeDrag(POINT point)
{
    // Saved because endDrag resets m_dragTree to 0. The drag ends before the work starts, so a
    // question or error box does not come up while the mouse is captured.
    const int from = m_dragTree;
    endDrag();
    const bool overRight = overSelectedTree(point);
    // Only crossing between the trees counts: an explorer item dropped off the right tree, or a
    // table dropped back on it, changes nothing.
    if (from == ExplorerTree && overRight) {
        addSelected(false);
    } else if (from == SelectedTree && !overRight) {
        removeSelected();
        updateButtons();
    }
}

void VDataTablesPage::viewCommand(DBDatabaseTable& table)
{
    // data() is not tested here because the table came from tableOf, which returns none without a
    // report.
    if (const uint32_t status = data()->viewCommandTable(&table, m_hWnd))
        (void)ShowError(status, m_hWnd);
}

void VDataTablesPage::editCommand(DBDatabaseTable& table)
{
    // The tree is rebuilt only after a completed edit. Cancelling changes nothing on the page and
    // shows no error.
    const uint32_t status = data()->editCommandTable(&table, m_hWnd, false, false);
    if (status == Status::Ok)
        onDatabaseAdded();
    else if (status != Status::UserCancelled)
        (void)ShowError(status, m_hWnd);
}

// The command stays in the report, on a connection of its own outside the
// repository; the tree is rebuilt either way, as the detach may have gone half way.
void VDataTablesPage::disconnectFromRepository(DBDatabaseTable& table)
{
    DBDatabaseConnection connection(table.getOwner());
    // The repository test is repeated here, so a command outside the repository is left as it is
    // even if the menu entry was not grayed.
    if (table.getConnection(connection) != Status::Ok || !isRepositoryConnection(connection))
        return;
    if (const uint32_t status = data()->detachFromRepository(table))
        (void)ShowError(status, m_hWnd);
    onDatabaseAdded();
}

void VDataTablesPage::runMenuCommand(UINT command, HTREEITEM item)
{
    // Looked up again from the item, and null for a connection. The command cases below test it
    // before they use it.
    DBDatabaseTable* table = tableOf(item);
    switch (command) {
    case ViewCommandCommand:
        if (table && isCommand(*table))
            viewCommand(*table);
        break;
    case EditCommandCommand:
        if (table && isCommand(*table))
            editCommand(*table);
        break;
    case DisconnectFromRepositoryCommand:
        if (table && isCommand(*table))
            disconnectFromRepository(*table);
        break;
    case RenameCommand:
        // This only opens the edit box; the rename itself happens when CSTN_ENDLABELEDIT arrives.
        if (table)
            (void)m_selected.EditLabel(item);
        break;
    case PropertiesCommand:
        // A table shows its connection's properties.
        if (DbItem* connection = connectionItemOf(table ? m_selected.GetParentItem(item) : item))
            RunDBEPropertiesDialog(this, *connection);
        break;
    default:
        break;
    }
}

bool VDataTablesPage::renameTable(HTREEITEM item, const CString& alias)
{
    const CString old = aliasOf(item);
    DBDataInterface* report = data();
    // An unchanged alias is dropped without an error. The comparison minds case, so turning
    // "Orders" into "ORDERS" still goes to the report.
    if (!report || old.IsEmpty() || alias.IsEmpty() || alias == old)
        return false;
    if (const uint32_t status = report->renameTable(old, alias)) {
        (void)ShowError(status, m_hWnd);
        return false;
    }
    // The rebuild deletes every item, so the handle passed in must not be used after this call.
    refreshSelectedTables();
    return true;
}

BOOL VDataTablesPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Meaningful only for the tree notifications that carry an item in lParam; for mouse messages
    // the same bits are coordinates and item is not used.
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    // Only a table's label is edited; the tree never applies the edit itself.
    if (static_cast<int>(wParam) == SelectedTree && message == CSTN_BEGINLABELEDIT) {
        *result = aliasOf(item).IsEmpty() ? 1 : 0;
        return TRUE;
    }
    if (static_cast<int>(wParam) == SelectedTree && message == CSTN_ENDLABELEDIT) {
        (void)renameTable(item, m_selected.getEditedText());
        *result = 0;
        return TRUE;
    }
    if (message == CSTN_BEGINDRAG && (static_cast<int>(wParam) == ExplorerTree || static_cast<int>(wParam) == SelectedTree)) {
        beginTreeDrag(static_cast<int>(wParam), item);
        *result = 0;
        return TRUE;
    }
    if (isDragging() && message == WM_MOUSEMOVE) {
        // With the capture the pointer can be left of or above the page, so the coordinates are
        // signed. A low word of 0xFFF6 has to become -10, not 65526.
        POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        const bool overRight = overSelectedTree(point);
        (void)::SetCursor(dragCursor(m_dragTree == ExplorerTree, overRight));
        // A table dragged out of the right tree has no place to be inserted, so the mark is shown
        // for explorer drags alone.
        showInsertMark(m_dragTree == ExplorerTree && overRight);
        *result = 0;
        return TRUE;
    }
    if (isDragging() && message == WM_LBUTTONUP) {
        dropTreeDrag(POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
        *result = 0;
        return TRUE;
    }
    // A window that comes up mid-drag (a message box) cancels the mouse mode, and the drag with it.
    if (isDragging() && (message == WM_RBUTTONDOWN || message == WM_CANCELMODE)) {
        // Ends the drag without a drop, so nothing is added or removed.
        endDrag();
        *result = 0;
        return TRUE;
    }
    // A right click selects its item; the tree's menu request that follows
    // it (or the menu key's) opens the menu on the selected item.
    if (static_cast<int>(wParam) == SelectedTree && message == CSTN_RCLICK) {
        // A right click on empty space carries no item and leaves the selection as it was.
        if (item)
            m_selected.SelectItem(item);
        *result = 0;
        return TRUE;
    }
    if (static_cast<int>(wParam) == SelectedTree && message == CSTN_CONTEXTMENU) {
        showContextMenu(m_selected.GetSelectedItem());
        *result = 0;
        return TRUE;
    }
    // The sender is not checked, because a change in either tree can alter which buttons apply.
    if (message == CSTN_SELCHANGED) {
        updateButtons();
        *result = 0;
        return TRUE;
    }
    return VWizardPage::OnWndMsg(message, wParam, lParam, result);
}
