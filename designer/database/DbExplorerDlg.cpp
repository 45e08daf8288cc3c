/*
 * Runs the explorer dialog, where m_mode picks the button captions, single or multiple selection
 * and what Add does. OnInitDialog attaches the tree, sets the captions, moves the dialog if asked
 * and fills the tree, in that order. After that a selection change arrives through OnWndMsg or
 * itemsMarked and ends in updateButtons, which works out the button states afresh from the tree.
 * Clicks go through OnCmdMsg to the handlers, which act on the tree or the favorites.
 */
#include "designer/database/DbExplorerDlg.h"

#include "database/explorer/DbItem.h"
#include "database/explorer/PersistentConnection.h"
#include "designer/database/PromptValueText.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(DbExplorerDlg, CSDialog)

namespace {

constexpr UINT ExplorerLogOnId = 25201;
constexpr UINT ExplorerLogOffId = 25202;
constexpr UINT ExplorerSetId = 24442;
constexpr UINT ExplorerServersTextId = 24399;
constexpr UINT ExplorerPickTextId = 24443;

// Collects the marked rows that have a DbItem. If that yields nothing, it falls back to the tree's
// single selected row, so the same call serves the mode without multiple selection. The result can
// be empty, and the pointers still belong to the tree's side.
std::vector<DbItem*> explorerSelection(const DbTreeCtrl& tree)
{
    std::vector<DbItem*> items;
    for (HTREEITEM each = tree.getFirstSelectedItem(); each; each = tree.getNextSelectedItem(each))
        if (DbItem* item = tree.getDbItem(each))
            items.push_back(item);
    if (items.empty())
        if (DbItem* item = tree.getDbItem(tree.getSelectedItem()))
            items.push_back(item);
    return items;
}

bool explorerIsConnection(const DbItem& item)
{
    return item.getKind() == DbItem::SavedConnectionKind || item.getKind() == DbItem::MetadataQueryKind;
}

// A control that the dialog lacks is passed over, so callers need not test for it.
void explorerEnable(HWND dialog, int id, bool on)
{
    if (HWND button = ::GetDlgItem(dialog, id))
        ::EnableWindow(button, on ? TRUE : FALSE);
}

} // namespace

// m_tree is declared before m_mode and is therefore built first. It has to take the mode
// parameter, because m_mode has no value yet at that point.
DbExplorerDlg::DbExplorerDlg(DBDataInterface* dataInterface, CWnd* parent, int32_t mode, bool offset)
    : CSDialog(TemplateId, parent), m_tree(dataInterface, mode, this), m_mode(mode), m_offset(offset)
{
}

DbExplorerDlg::~DbExplorerDlg() = default;

// Tries the place moved right and down, and otherwise moves it left and up, held at the desktop's
// left and top edges. With a desktop of 1280 by 1000, a place of 100,100,500,400 becomes
// 400,250,800,550. A place of 900,500,1300,900 would reach 1600 on the right, so it becomes
// 700,400,1100,800. The size is the same either way.
RECT DbExplorerDlg::offsetPlace(const RECT& place, const RECT& desktop)
{
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    RECT moved{place.left + OffsetRight, place.top + OffsetDown, place.right + OffsetRight,
        place.bottom + OffsetDown};
    if (moved.right <= desktop.right && moved.bottom <= desktop.bottom)
        return moved;
    const int left = std::max(static_cast<int>(desktop.left), static_cast<int>(place.left) - OffsetLeft);
    const int top = std::max(static_cast<int>(desktop.top), static_cast<int>(place.top) - OffsetUp);
    return RECT{left, top, left + width, top + height};
}

BOOL DbExplorerDlg::OnInitDialog()
{
    CSDialog::OnInitDialog();
    // Opens the guard in updateButtons. It is set after the base class has run and before the tree
    // is attached, so selection reports made while the tree fills are acted on.
    m_initialised = 1;
    m_tree.SubclassDlgItem(static_cast<UINT>(TreeId), this);
    // Picking a location needs one table, so that mode keeps the tree's single selection.
    if (m_mode != DbTreeCtrl::SetLocationMode)
        m_tree.enableMultiSelect();
    setModeTexts();
    if (m_offset) {
        RECT place{};
        // left and top stay 0. The two metrics give the client area of a full-screen window on the
        // primary monitor, so the limits are measured from its corner.
        RECT desktop{};
        ::GetWindowRect(m_hWnd, &place);
        desktop.right = ::GetSystemMetrics(SM_CXFULLSCREEN);
        desktop.bottom = ::GetSystemMetrics(SM_CYFULLSCREEN);
        const RECT moved = offsetPlace(place, desktop);
        ::MoveWindow(m_hWnd, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top, TRUE);
    }
    (void)m_tree.fillTree();
    updateButtons();
    return TRUE;
}

// The third mode matches neither branch and keeps the captions of the template. The location mode
// sets no Remove caption, since updateButtons hides that button.
void DbExplorerDlg::setModeTexts()
{
    if (m_mode == DbTreeCtrl::ServerExplorerMode) {
        ::SetWindowTextW(::GetDlgItem(m_hWnd, AddButton), PromptString(ExplorerLogOnId).GetString());
        ::SetWindowTextW(::GetDlgItem(m_hWnd, RemoveButton), PromptString(ExplorerLogOffId).GetString());
        ::SetWindowTextW(::GetDlgItem(m_hWnd, DescriptionText), PromptString(ExplorerServersTextId).GetString());
    } else if (m_mode == DbTreeCtrl::SetLocationMode) {
        ::SetWindowTextW(::GetDlgItem(m_hWnd, AddButton), PromptString(ExplorerSetId).GetString());
        ::SetWindowTextW(::GetDlgItem(m_hWnd, DescriptionText), PromptString(ExplorerPickTextId).GetString());
    }
}

void DbExplorerDlg::updateButtons()
{
    // The tree can call itemsMarked on its owner before the dialog is ready, when there are no
    // buttons to set.
    if (!m_initialised || !m_hWnd)
        return;
    const int32_t kind = m_mode == DbTreeCtrl::ServerExplorerMode ? DbItem::SavedConnectionKind : DbItem::TableKind;
    const bool present = m_tree.isSelectedKindPresent(kind);
    const std::vector<DbItem*> selection = explorerSelection(m_tree);
    bool add = present;
    bool remove = false;
    if (m_mode == DbTreeCtrl::ServerExplorerMode) {
        bool canLogOn = false;
        bool canLogOff = false;
        // Both flags start as false, so without a saved connection in the selection Log On and Log
        // Off are both disabled.
        if (present)
            m_tree.getSelectionLogonState(canLogOn, canLogOff);
        add = canLogOn;
        remove = canLogOff;
    } else {
        if (m_mode == DbTreeCtrl::DatabaseExpertMode && present) {
            // A table the report uses shows its open picture.
            const DbItem* target = m_tree.getDbItem(m_tree.getTargetItem());
            remove = target && target->getKind() == DbItem::TableKind && target->isOpen();
        }
        // Without a table, Add can still apply to certain other kinds, and one such item among the
        // selection is enough. For an empty selection any_of gives false and Add is disabled.
        if (!present)
            add = std::any_of(selection.begin(), selection.end(), [](const DbItem* item) {
                const int32_t each = item->getKind();
                return each == DbItem::ActionKind || each == DbItem::SecondActionKind ||
                    each == DbItem::MetadataQueryKind || each == 11;
            });
    }
    explorerEnable(m_hWnd, AddButton, add);
    explorerEnable(m_hWnd, RemoveButton, remove);
    if (HWND button = ::GetDlgItem(m_hWnd, RemoveButton))
        ::ShowWindow(button, m_mode == DbTreeCtrl::SetLocationMode ? SW_HIDE : SW_SHOW);
    const DbItem* target = m_tree.getDbItem(m_tree.getTargetItem());
    const bool favorite = target && target->isFavorite();
    // One arm of the conditional is a temporary, so the result is a temporary too. The const
    // reference keeps it alive until the function ends.
    const CString& library = target ? target->getDatabaseDllName() : CString();
    explorerEnable(m_hWnd, DeleteFavoriteButton, favorite);
    // The two favorites buttons exclude each other: an item that is a favorite can only be
    // deleted, another only added. Both need a target item, and the library names are compared
    // without regard to case.
    explorerEnable(m_hWnd, AddFavoriteButton, target && !favorite && explorerIsConnection(*target) &&
        library.CompareNoCase(u"lmdb_query.dll") != 0 && library.CompareNoCase(u"lmdb_dictionary.dll") != 0);
}

void DbExplorerDlg::onAdd()
{
    if (m_mode == DbTreeCtrl::ServerExplorerMode) {
        // The selection is copied into a vector first, so the walk does not depend on the tree's
        // marks while connections are logged on.
        for (DbItem* item : explorerSelection(m_tree)) {
            // info is used below without a null test, so items without info must be skipped here.
            // Other kinds can be part of a multiple selection.
            if (item->getKind() != DbItem::SavedConnectionKind || !item->hasInfo())
                continue;
            const ComPtr<IQEDriverInfo> info = ComPtr<IQEDriverInfo>::adopt(item->getInfo());
            ComPtr<IQEConnection> connection;
            if (SUCCEEDED(info->getConnection(connection.out())) && connection)
                (void)m_tree.logonConnection(connection);
        }
    } else {
        m_tree.addSelectionToReport();
    }
    // Here the dialog closes on Add, so there is no point in updating buttons or moving the focus.
    if (m_mode == DbTreeCtrl::SetLocationMode) {
        EndDialog(IDOK);
        return;
    }
    updateButtons();
    m_tree.SetFocus();
}

void DbExplorerDlg::onRemove()
{
    m_tree.removeSelectedItems();
    updateButtons();
    m_tree.SetFocus();
}

void DbExplorerDlg::onAddToFavorites()
{
    // The button is enabled by looking at the target item alone. The other selected items may be
    // of any kind, so each one is tested again here.
    for (DbItem* item : explorerSelection(m_tree))
        if (explorerIsConnection(*item))
            (void)PersistentConnection::addToFavorites(item);
    updateButtons();
}

void DbExplorerDlg::onDeleteFavorite()
{
    DbItem* target = m_tree.getDbItem(m_tree.getTargetItem());
    if (!target || !target->isFavorite())
        return;
    (void)PersistentConnection::removeFavorite(target);
    // The tree's row goes last, because removeFavorite still needs the item that the row refers
    // to.
    m_tree.removeTargetItem();
    updateButtons();
}

BOOL DbExplorerDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Handles the tree's message only when it carries the tree's own id; others go to the base
    // class.
    if (message == CSTN_SELCHANGED && static_cast<int>(wParam) == TreeId) {
        updateButtons();
        return TRUE;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL DbExplorerDlg::OnCmdMsg(UINT id, int code)
{
    // Only clicks are handled here. Other notification codes, and buttons without a case such as
    // Help, go to the base class.
    if (code != BN_CLICKED)
        return CSDialog::OnCmdMsg(id, code);
    switch (static_cast<int>(id)) {
    case AddButton:
        onAdd();
        return TRUE;
    case RemoveButton:
        onRemove();
        return TRUE;
    case AddFavoriteButton:
        onAddToFavorites();
        return TRUE;
    case DeleteFavoriteButton:
        onDeleteFavorite();
        return TRUE;
    case OptionsButton:
        m_tree.onOptions();
        return TRUE;
    case CloseButton:
        EndDialog(IDOK);
        return TRUE;
    default:
        return CSDialog::OnCmdMsg(id, code);
    }
}

uint32_t RunLogOnServerExplorer()
{
    DbExplorerDlg dialog(nullptr, nullptr, DbTreeCtrl::ServerExplorerMode, false);
    // The Close button ends the dialog with IDOK and so counts as success, whether or not a server
    // was logged on to. Another result, such as IDCANCEL from Escape, is reported as
    // UserCancelled.
    return dialog.DoModal() == IDOK ? Status::Ok : ReportError(Status::UserCancelled);
}
