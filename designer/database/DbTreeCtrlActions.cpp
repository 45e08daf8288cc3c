// What the explorer tree does when the user acts on items: a double-click,
// the add button of the dialog around it, and the commands of its context
// menu with the rules that offer them.
#include "designer/database/DbTreeCtrl.h"

#include "database/explorer/DbItem.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Menus.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"

namespace {

// A child of either kind stands for an action of its parent. runActionChild hands the kind itself
// to expandItem as `how`, so only items that pass this test may go there.
bool actionsIsActionKind(int32_t kind)
{
    return kind == DbItem::ActionKind || kind == DbItem::SecondActionKind;
}

// Kinds whose activation leaves the tree's selection as it is.
bool actionsIsFileKind(int32_t kind)
{
    return kind == 11 || kind == DbItem::MetadataQueryKind;
}

} // namespace

void DbTreeCtrl::onDoubleClick(HTREEITEM item)
{
    onItemDoubleClicked(item);
}

// The target is set first because activateItem takes no argument and works on m_targetItem alone.
void DbTreeCtrl::onItemDoubleClicked(HTREEITEM item)
{
    m_targetItem = item;
    activateItem();
}

void DbTreeCtrl::runActionChild(DbItem& child)
{
    DbItem* parent = child.getParent();
    if (!parent)
        return;
    const WaitCursorScope wait;
    // Read before anything is deleted, since `child` must not be touched once its parent's
    // children are built again.
    const int32_t how = child.getKind();
    // The action rebuilds the parent's children: their tree items go first,
    // and the action child with them.
    const HTREEITEM shownParent = findTreeItem(*parent);
    // The flags delete the tree items but keep the DbItems and log nothing off; expandItem then
    // deals with the DbItems.
    if (shownParent)
        if (const HTREEITEM first = GetChildItem(shownParent))
            deleteTreeItems(first, true, false, false);
    // The target may be the action child's own tree item, which is now gone. The menu commands
    // test this handle before they use it.
    m_targetItem = nullptr;
    expandItem(*parent, how, true);
    // A parent that no tree item shows gets its new DbItems but has no branch to redraw.
    if (!shownParent)
        return;
    parent->setExpanded(true);
    showChildren(*parent);
    // Paints the new branch at once, while the wait cursor is still up.
    UpdateWindow(m_hWnd);
}

// The tests run from the narrowest case to the widest: a placeholder does nothing, an action child
// runs its parent's action, and only a leaf outside the server explorer goes on to the report
// steps.
void DbTreeCtrl::activateItem()
{
    DbItem* item = getDbItem(m_targetItem);
    if (!item || item->getKind() == DbItem::PlaceholderKind)
        return;
    if (actionsIsActionKind(item->getKind())) {
        runActionChild(*item);
        return;
    }
    if (item->getHasChildren() || m_mode == ServerExplorerMode)
        return;
    if (!actionsIsFileKind(item->getKind()))
        selectItem(nullptr, TRUE);
    if (m_mode == DatabaseExpertMode) {
        if (item->getKind() == DbItem::AddCommandKind)
            addCommandToReport(*item);
        else
            addItemToReport(item, true);
    }
    // Outside the mode test, so this kind is handled in the set location dialog as well as in the
    // database expert.
    if (item->getKind() == DbItem::MetadataQueryKind)
        addDatabaseFileToReport(*item);
    // In mode 1 a table gets here without being added, so for the owner the call means that an
    // item was activated, not that the report changed.
    notifyOwner();
}

void DbTreeCtrl::addSelectionToReport()
{
    const std::vector<HTREEITEM> selected = selectedItems();
    for (HTREEITEM each : selected) {
        DbItem* item = getDbItem(each);
        if (!item)
            break;
        // An action runs only when it is the sole selected item: it deletes tree items, which
        // could leave later handles in `selected` dangling. In a larger selection action children
        // fall through and are skipped.
        if (selected.size() == 1 && actionsIsActionKind(item->getKind())) {
            runActionChild(*item);
            return;
        }
        if (m_mode == ServerExplorerMode) {
            // connectItem is also false for an item that is connected already, which then keeps
            // its image and open state.
            if (connectItem(*item)) {
                item->setOpen(true);
                setItemImage(reinterpret_cast<DbTreeItemHandle>(each), getImageIndex(item->getSelectedImage()));
            }
            continue;
        }
        if (item->getKind() == DbItem::SavedConnectionKind)
            addConnectionTablesToReport(*item);
        else if (item->getKind() == DbItem::TableKind)
            addItemToReport(item, true);
        else if (item->getKind() == DbItem::AddCommandKind)
            addCommandToReport(*item);
        else
            continue;
        // Sent once for each item handled, not once for the selection: two tables and a folder
        // selected give two calls, as the folder takes the `continue` above.
        notifyOwner();
    }
    if (selected.size() > 1)
        selectItem(nullptr, TRUE);
}

void DbTreeCtrl::addConnectionTablesToReport(DbItem& item)
{
    if (!m_dataInterface)
        return;
    const int32_t kind = item.getKind();
    // Children are listed on demand, only when there are none yet. fillConnectionItem refuses a
    // category, so an empty category simply adds nothing.
    if (item.getChildCount() == 0 &&
        (kind == DbItem::SavedConnectionKind || kind == DbItem::CategoryKind || kind == DbItem::QualifierKind))
        fillConnectionItem(item);
    for (int32_t i = 0; i < item.getChildCount(); ++i) {
        DbItem* child = nullptr;
        if (!item.getChildAt(i, child))
            continue;
        // Tables are added unforced here, unlike a table the user picked directly. Any other child
        // is searched in turn; an "Add Command" child has no children and is of no kind that gets
        // filled, so it ends the descent.
        if (child->getKind() == DbItem::TableKind)
            addItemToReport(child, false);
        else
            addConnectionTablesToReport(*child);
    }
}

// This command and the next two share one body: the target's kind, not the command's id, decides
// what activateItem does.
void DbTreeCtrl::onAddToReport()
{
    if (m_targetItem)
        activateItem();
}

void DbTreeCtrl::onAddCommandToReport()
{
    if (m_targetItem)
        activateItem();
}

void DbTreeCtrl::onMakeNewConnection()
{
    if (m_targetItem)
        activateItem();
}

void DbTreeCtrl::onRightClick(HTREEITEM item)
{
    CSTreeCtrl::onRightClick(item);
    // Kept for showContextMenu, because the clicked item need not be the selected one.
    m_contextItem = item;
}

void DbTreeCtrl::showContextMenu(POINT screen)
{
    m_targetItem = m_contextItem ? m_contextItem : GetSelectedItem();
    // Used for one menu only, so that a later menu opened from the keyboard falls back on the
    // selected item and not on an old click.
    m_contextItem = nullptr;
    HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(ContextMenuId));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    if (!popup) {
        if (menu)
            DestroyMenu(menu);
        onProperties();
        return;
    }
    // With TPM_RETURNCMD the chosen id comes back as the result and no WM_COMMAND is sent; 0 means
    // the menu was dismissed. The popup belongs to `menu` and is destroyed with it.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (chosen)
        onContextCommand(chosen);
}

bool DbTreeCtrl::isContextCommandEnabled(UINT id) const
{
    const DbItem* target = getDbItem(m_targetItem);
    if (!target)
        return false;
    const std::vector<HTREEITEM> selected = selectedItems();
    // Some rules look at the target, others at the selection. `only` is null unless exactly one
    // item is selected, and it may differ from the target.
    const DbItem* only = selected.size() == 1 ? getDbItem(selected.front()) : nullptr;
    const bool favorite = target->isFavorite() && target->getKind() != DbItem::PlaceholderKind;
    switch (id) {
    case AddToReportCommand:
        return target->getKind() == DbItem::TableKind && m_mode != ServerExplorerMode;
    case AddToFavoritesCommand:
        return canAddToFavorites();
    case AddCommandToReportCommand:
        return only && only->getKind() == DbItem::AddCommandKind;
    case MakeNewConnectionCommand:
        return only && only->getKind() == DbItem::ActionKind;
    case RemoveFromReportCommand:
        return target->getKind() == DbItem::TableKind && target->isOpen();
    case PropertiesCommand:
        return !target->getPropertyString().IsEmpty();
    case RenameFavoriteCommand:
    case DeleteFavoriteCommand:
        return favorite;
    case OptionsCommand:
    case RefreshCommand:
        return true;
    default:
        return false;
    }
}

void DbTreeCtrl::updateMenuItem(CMenu* popup, int position, UINT id)
{
    // A separator has id 0 and an entry that opens a submenu has -1; neither is a command to
    // enable or grey.
    if (!popup || id == 0 || id == static_cast<UINT>(-1))
        return;
    EnableMenuItem(popup->GetSafeHmenu(), static_cast<UINT>(position),
        MF_BYPOSITION | (isContextCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
}

bool DbTreeCtrl::onContextCommand(UINT id)
{
    switch (id) {
    case AddToReportCommand:
        onAddToReport();
        return true;
    case AddToFavoritesCommand:
        onAddToFavorites();
        return true;
    case AddCommandToReportCommand:
        onAddCommandToReport();
        return true;
    case MakeNewConnectionCommand:
        onMakeNewConnection();
        return true;
    case RemoveFromReportCommand:
        onRemoveFromReport();
        return true;
    case PropertiesCommand:
        onProperties();
        return true;
    case RenameFavoriteCommand:
        onRenameFavorite();
        return true;
    case DeleteFavoriteCommand:
        onDeleteFavorite();
        return true;
    case OptionsCommand:
        onOptions();
        return true;
    case RefreshCommand:
        refreshTree();
        return true;
    case DeleteRepositoryItemCommand:
        onDeleteRepositoryItem();
        return true;
    case RenameRepositoryItemCommand:
        onRenameRepositoryItem();
        return true;
    default:
        return false;
    }
}

BOOL DbTreeCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_CONTEXTMENU) {
        // The words are signed: on a monitor left of the primary one x can be 0xFF38, which must
        // become -200 and not 65336.
        POINT screen{static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))};
        // An lParam of -1 means the keyboard opened the menu. It then goes below the selected
        // item's label, or to the client area's corner when no item is selected or its rectangle
        // is unavailable.
        if (lParam == -1) {
            RECT shown{};
            const HTREEITEM selected = GetSelectedItem();
            if (selected && getItemRect(selected, &shown, TRUE))
                screen = POINT{shown.left, shown.bottom};
            ::ClientToScreen(m_hWnd, &screen);
        }
        showContextMenu(screen);
        *result = 0;
        return TRUE;
    }
    return CSTreeCtrl::OnWndMsg(message, wParam, lParam, result);
}
