/*
 * Lets the user move a report's connections and tables to another data source. The upper tree
 * shows the lists kept by m_model, the lower one offers replacements, and OnWndMsg turns the
 * trees' notifications into a selection and a replacement, which decide whether the update button
 * is enabled. Updates and property edits go to the model, which may drop its items and build them
 * again. The upper tree holds raw pointers to those items, so takeRebuilt has to be asked after
 * such a call and the tree refilled before its items are used again.
 */
#include "designer/database/DbSetLocationDialog.h"

#include "database/interface/DBDataInterface.h"
#include "designer/database/DbShowSQLQueryDialog.h"
#include "designer/database/PromptValueText.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/controls/ControlMessages.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Menus.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseButtons.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DbSetLocationDialog, CSResizeDialog)

namespace {

constexpr UINT SetLocationRootId = 17049;
constexpr UINT SetLocationSubreportsId = 16374;
constexpr UINT SetLocationPropertiesId = 16373;
constexpr UINT SetLocationUnmatchedId = 20406;
constexpr UINT SetLocationCaptionId = 20538;

DBDataInterface* setLocationDialogData(RDReportDefinition* definition)
{
    return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
}

CString setLocationLine(const CString& name, const CString& value)
{
    return name + u": " + value;
}

// A function-local static, built at first use and shared by every dialog of the process. While it
// is empty, onViewCommand opens its own dialog.
DbSetLocationDialog::CommandViewer& setLocationCommandViewer()
{
    static DbSetLocationDialog::CommandViewer viewer;
    return viewer;
}

} // namespace

// The connector keeps a plain pointer to the dialog; that holds because m_model is a member and
// the dialog cannot be copied. It runs when an update needs the replacement, so m_explorer is
// constructed by then.
DbSetLocationDialog::DbSetLocationDialog(RDReportDefinition* definition, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_model(definition),
      m_explorer(setLocationDialogData(definition), DbTreeCtrl::SetLocationMode, this)
{
    // A saved favorite not connected yet gets its connection, logged on,
    // from its stored properties when it is chosen as the replacement.
    m_model.setReplacementConnector([this](DbItem& item) { return m_explorer.connectItem(item); });
}

DbSetLocationDialog::~DbSetLocationDialog() = default;

// Handing back the old viewer lets a host restore it later; an empty function brings the built-in
// dialog back.
DbSetLocationDialog::CommandViewer DbSetLocationDialog::setCommandViewer(CommandViewer viewer)
{
    CommandViewer previous = std::move(setLocationCommandViewer());
    setLocationCommandViewer() = std::move(viewer);
    return previous;
}

BOOL DbSetLocationDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    m_current.SubclassDlgItem(static_cast<UINT>(CurrentTree), this);
    m_current.enableMultiSelect();
    m_explorer.SubclassDlgItem(static_cast<UINT>(ExplorerTree), this);
    addControl(CurrentTree, 1, 0.5, 0, 0);
    addControl(ExplorerTree, 1, 0.5, 0, 0.5);
    addControl(ReplaceLabel, 0, 0, 0, 0.5);
    addControl(UpdateButton, 0, 0, 1, 0.5);
    addControl(IDOK, 0, 0, 1, 1);
    addControl(HelpButton, 0, 0, 1, 1);
    const WaitCursorScope wait;
    m_model.setOwnerWindow(m_hWnd);
    // buildDataSourceList appends and also calls itself for subreports, so it does not empty the
    // lists; the caller has to do that first.
    m_model.clearLists();
    if (RDReportDefinition* definition = m_model.getDefinition();
        definition && m_model.buildDataSourceList(*definition) == 0)
        fillCurrentTree(DbSetLocationModel::ConnectionKey);
    (void)m_explorer.fillTree();
    if (const HTREEITEM selected = m_explorer.GetSelectedItem())
        m_explorer.EnsureVisible(selected);
    updateButton();
    return TRUE;
}

// Walks the model's flat list, in which a connection stands directly before its tables, and hangs
// a table below the connection last seen. For connection A, table 1, table 2, connection B, table
// 3, the last table goes below B.
void DbSetLocationDialog::fillCurrentTree(int16_t key)
{
    m_current.deleteAllItemsSilently();
    m_anchor = nullptr;
    const std::vector<DbItem*>& items = m_model.getItems();
    if (items.empty())
        return;
    const HTREEITEM root = m_current.insertItem(PromptString(SetLocationRootId).GetString(), TVI_ROOT, TVI_LAST, -1,
        FALSE, 0);
    DbItem* toSelect = m_model.itemToSelect(key);
    HTREEITEM selected = nullptr;
    HTREEITEM subreports = nullptr;
    HTREEITEM connection = nullptr;
    for (size_t at = 0; at < items.size(); ++at) {
        DbItem& item = *items[at];
        // getFirstSubreportItem equals the list's size when subreports add nothing, so the branch
        // is then left out. With 5 items and a value of 3, items 0 to 2 stay below the root and
        // the branch is inserted before item 3.
        if (static_cast<int32_t>(at) == m_model.getFirstSubreportItem() && !subreports)
            subreports = m_current.insertItem(PromptString(SetLocationSubreportsId).GetString(), root, TVI_LAST, -1,
                FALSE, 0);
        const HTREEITEM parent = item.getKind() == DbItem::SavedConnectionKind ? (subreports ? subreports : root)
                                                                               : (connection ? connection : root);
        // The item data is read back as DbItemBase*, so the pointer is converted to that base
        // before it is stored; storing a DbItem* directly would rely on both having the same
        // address.
        const HTREEITEM shown = m_current.insertItem(item.getName().GetString(), parent, TVI_LAST, -1, FALSE,
            reinterpret_cast<LPARAM>(static_cast<DbItemBase*>(&item)));
        if (item.getKind() == DbItem::SavedConnectionKind)
            connection = shown;
        if (&item == toSelect)
            selected = shown;
        addPropertiesNode(shown, item);
    }
    m_current.expandItem(root, TRUE);
    for (HTREEITEM child = m_current.getChildItem(root); child; child = m_current.getNextSiblingItem(child))
        m_current.expandItem(child, TRUE);
    std::vector<DbItem*> selection;
    if (selected) {
        // Anchor and model selection are set after SelectItem, so they end with this item whatever
        // a notification does in between.
        m_current.SelectItem(selected);
        m_anchor = selected;
        selection.push_back(toSelect);
    }
    m_model.setSelection(std::move(selection));
    updateButton();
}

// The branch itself and the lines of other kinds carry no item data, which is how propertyLineAt
// and dbItemAt tell them from real items. Lines of connections and tables carry their
// DbPropertyItem, which an edit needs.
void DbSetLocationDialog::addPropertiesNode(HTREEITEM parent, DbItem& item)
{
    const HTREEITEM branch = m_current.insertItem(PromptString(SetLocationPropertiesId).GetString(), parent, TVI_LAST,
        -1, FALSE, 0);
    if (item.getKind() == DbItem::SavedConnectionKind || item.getKind() == DbItem::TableKind) {
        for (DbPropertyItem* line : m_model.propertyLinesOf(item))
            m_current.insertItem(setLocationLine(line->getName(), line->getValue()).GetString(), branch, TVI_LAST, -1,
                FALSE, reinterpret_cast<LPARAM>(static_cast<DbItemBase*>(line)));
        return;
    }
    for (const auto& [name, value] : item.getProperties())
        m_current.insertItem(setLocationLine(name, value).GetString(), branch, TVI_LAST, -1, FALSE, 0);
}

// A plain click starts a new selection at the clicked item. With Shift or Ctrl down, the tree's
// marked items are filtered down to one kind, since the model judges an update by the kind of the
// first one.
void DbSetLocationDialog::onSelectionChanged(HTREEITEM item)
{
    const auto dbItemOf = [&](HTREEITEM shown) -> DbItem* {
        auto* base = shown ? reinterpret_cast<DbItemBase*>(m_current.getItemData(shown)) : nullptr;
        return base && base->isDbItem() ? static_cast<DbItem*>(base) : nullptr;
    };
    const bool extending = (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000);
    std::vector<DbItem*> selection;
    if (!extending || !m_anchor) {
        const bool wasMany = m_model.getSelection().size() >= 2 || m_current.getSelectedCount() >= 2;
        m_anchor = item;
        if (DbItem* chosen = dbItemOf(item))
            selection.push_back(chosen);
        if (wasMany && item) {
            m_current.selectItem(nullptr, TRUE);
            m_current.SelectItem(item);
        }
    } else {
        std::vector<HTREEITEM> shown;
        for (HTREEITEM each = m_current.getFirstSelectedItem(); each; each = m_current.getNextSelectedItem(each))
            shown.push_back(each);
        // The first item taken fixes the kind that is allowed, so the list has to begin at the
        // anchor's end. With the anchor at index 8 and a click at 3, it is turned round to run
        // from 8 to 3.
        if (m_current.getItemIndex(m_anchor) > m_current.getItemIndex(item))
            std::reverse(shown.begin(), shown.end());
        for (size_t at = 0; at < shown.size(); ++at) {
            DbItem* each = dbItemOf(shown[at]);
            if (each && (selection.empty() || each->getKind() == selection.front()->getKind())) {
                selection.push_back(each);
                continue;
            }
            // Headings and property lines lose their mark, except when nothing was chosen and this
            // is the last one: then that line stays marked.
            if (!each && selection.empty() && at + 1 == shown.size())
                continue;
            m_current.selectItem(shown[at], FALSE);
        }
    }
    m_model.setSelection(std::move(selection));
    updateButton();
}

void DbSetLocationDialog::onExplorerSelectionChanged(HTREEITEM item)
{
    m_model.setReplacement(item ? m_explorer.getDbItem(item) : nullptr);
    updateButton();
}

void DbSetLocationDialog::updateButton()
{
    if (HWND button = GetDlgItem(UpdateButton))
        ::EnableWindow(button, m_model.isUpdateEnabled());
}

// The status stays in the model for getLastStatus. The tree is refilled only after a rebuild, when
// its item data points to freed items; otherwise the user's selection and expanded branches stay
// as they are.
void DbSetLocationDialog::onUpdate()
{
    const WaitCursorScope wait;
    (void)m_model.onUpdate();
    reportUnmatched();
    if (m_model.takeRebuilt())
        fillCurrentTree(m_model.getKeyToSelect());
    updateButton();
}

void DbSetLocationDialog::reportUnmatched()
{
    if (m_model.someTablesUnmatched())
        MessageBoxW(m_hWnd, PromptString(SetLocationUnmatchedId).GetString(),
            PromptString(SetLocationCaptionId).GetString(), MB_OK | MB_ICONEXCLAMATION);
}

// Goes up two levels, from the line to its properties branch and on to the connection or table.
// line and owner are written only when the result is true.
bool DbSetLocationDialog::propertyLineAt(HTREEITEM item, DbPropertyItem*& line, DbItem*& owner) const
{
    auto* base = item ? reinterpret_cast<DbItemBase*>(m_current.getItemData(item)) : nullptr;
    const HTREEITEM branch = item ? m_current.getParentItem(item) : nullptr;
    const HTREEITEM holder = branch ? m_current.getParentItem(branch) : nullptr;
    auto* holderBase = holder ? reinterpret_cast<DbItemBase*>(m_current.getItemData(holder)) : nullptr;
    if (!base || !base->isPropertyItem() || !holderBase || !holderBase->isDbItem())
        return false;
    line = static_cast<DbPropertyItem*>(base);
    owner = static_cast<DbItem*>(holderBase);
    return true;
}

bool DbSetLocationDialog::onBeginLabelEdit(HTREEITEM item)
{
    DbPropertyItem* line = nullptr;
    DbItem* owner = nullptr;
    if (!propertyLineAt(item, line, owner) || line->isReadOnly())
        return true;
    // Selects the value alone: setLocationLine puts a colon and a space after the name, so for a
    // name of 6 characters the selection starts at 8, and -1 extends it to the end.
    if (HWND edit = m_current.GetEditControl())
        ::SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(line->getName().GetLength() + 2), -1);
    return false;
}

void DbSetLocationDialog::onEndLabelEdit(HTREEITEM item)
{
    DbPropertyItem* line = nullptr;
    DbItem* owner = nullptr;
    const CString text = m_current.getEditedText();
    if (text.IsEmpty() || !propertyLineAt(item, line, owner))
        return;
    // The text still holds the name, which the model splits off. True means that the value was
    // tried, not that it was taken, and refresh does nothing unless the lists were rebuilt. owner
    // and line may be gone after this call.
    if (m_model.endLabelEdit(*owner, *line, text)) {
        reportUnmatched();
        refresh();
    }
}

void DbSetLocationDialog::onSameAsReport()
{
    DbPropertyItem* line = nullptr;
    DbItem* owner = nullptr;
    if (!propertyLineAt(m_current.getSelectedItem(), line, owner) || line->isReadOnly())
        return;
    (void)m_model.sameAsReport(*owner, *line);
    refresh();
}

DbItem* DbSetLocationDialog::dbItemAt(HTREEITEM item) const
{
    auto* base = item ? reinterpret_cast<DbItemBase*>(m_current.getItemData(item)) : nullptr;
    return base && base->isDbItem() ? static_cast<DbItem*>(base) : nullptr;
}

void DbSetLocationDialog::showContextMenu(HTREEITEM item)
{
    DbPropertyItem* line = nullptr;
    DbItem* owner = nullptr;
    UINT menuId = 0;
    int popupAt = 0;
    if (propertyLineAt(item, line, owner)) {
        if (line->isReadOnly())
            return;
        menuId = PropertyMenuId;
        popupAt = DbSetLocationModel::isFilePath(line->getValue()) ? 0 : 1;
    } else if (const DbItem* table = dbItemAt(item); table && m_model.isCommandTable(*table)) {
        menuId = CommandMenuId;
    } else {
        return;
    }
    HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(menuId)));
    // The popup belongs to the loaded menu and is destroyed with it, so it is the whole menu that
    // gets released on both ways out.
    HMENU popup = menu ? GetSubMenu(menu, popupAt) : nullptr;
    if (!popup) {
        if (menu)
            DestroyMenu(menu);
        return;
    }
    // No UNC conversion exists here, and the command table's editing and
    // repository entries belong to other dialogs.
    for (const UINT disabled : {ConvertToUncCommand, EditCommandTableCommand, DisconnectFromRepositoryCommand})
        EnableMenuItem(popup, disabled, MF_BYCOMMAND | MF_GRAYED);
    POINT at{};
    GetCursorPos(&at);
    // TPM_RETURNCMD gives the chosen id back instead of sending WM_COMMAND, so it is passed to
    // OnCmdMsg by hand below. Leaving the menu without a choice gives 0, which matches none of the
    // ids.
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenuEx(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (chosen == EditCommand || chosen == SameAsReportCommand || chosen == ViewCommandCommand)
        OnCmdMsg(chosen, 0);
}

void DbSetLocationDialog::onViewCommand()
{
    const DbItem* table = dbItemAt(m_current.getSelectedItem());
    CString text;
    if (!table || !m_model.isCommandTable(*table))
        return;
    if (const uint32_t status = m_model.commandTextOf(*table, text)) {
        ShowError(status, m_hWnd);
        return;
    }
    if (const CommandViewer& viewer = setLocationCommandViewer()) {
        viewer(&m_current, text);
        return;
    }
    DbShowSQLQueryDialog shown(text, nullptr, &m_current);
    (void)shown.DoModal();
}

// Keeps the user's place by position and not by pointer, since the old items are gone by now.
void DbSetLocationDialog::refresh()
{
    if (!m_model.takeRebuilt())
        return;
    CSStringArray expanded;
    m_current.saveExpandedState(expanded);
    const int position = m_current.getItemIndex(m_current.getSelectedItem());
    fillCurrentTree(0);
    // Done before the position is looked up, so that the tree is open as it was when the position
    // was taken.
    m_current.restoreExpandedState(expanded);
    if (const HTREEITEM again = position >= 0 ? m_current.getItemAtIndex(position) : nullptr) {
        m_current.SelectItem(again);
        // Called directly, so that model and button follow the restored item without relying on a
        // notification.
        onSelectionChanged(again);
    }
}

// The trees' notifications carry the control id in wParam and the tree item in lParam. For other
// messages lParam means something else, so item may be used only after one of the checks below has
// matched.
BOOL DbSetLocationDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    if (message == CSTN_SELCHANGED) {
        if (static_cast<int>(wParam) == CurrentTree)
            onSelectionChanged(item);
        else if (static_cast<int>(wParam) == ExplorerTree)
            onExplorerSelectionChanged(item);
        return TRUE;
    }
    if (static_cast<int>(wParam) == CurrentTree && message == CSTN_RCLICK) {
        // The menu acts on the selected line: a right-click selects it first.
        if (item && item != m_current.getSelectedItem()) {
            m_current.selectItem(nullptr, TRUE);
            m_current.SelectItem(item);
        }
        return TRUE;
    }
    if (static_cast<int>(wParam) == CurrentTree && message == CSTN_CONTEXTMENU) {
        showContextMenu(m_current.getSelectedItem());
        return TRUE;
    }
    if (static_cast<int>(wParam) == CurrentTree && message == CSTN_BEGINLABELEDIT) {
        if (result)
            *result = onBeginLabelEdit(item) ? 1 : 0;
        return TRUE;
    }
    if (static_cast<int>(wParam) == CurrentTree && message == CSTN_ENDLABELEDIT) {
        onEndLabelEdit(item);
        // The label itself stays: the tree shows the value once applied.
        if (result)
            *result = 0;
        return TRUE;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL DbSetLocationDialog::OnCmdMsg(UINT id, int code)
{
    // BN_CLICKED is 0, the same code the menu commands carry, so the ids are what keeps the button
    // and the menu entries apart.
    if (code == BN_CLICKED && id == static_cast<UINT>(UpdateButton)) {
        onUpdate();
        return TRUE;
    }
    if (code == 0 && id == EditCommand) {
        if (const HTREEITEM selected = m_current.getSelectedItem())
            m_current.EditLabel(selected);
        return TRUE;
    }
    if (code == 0 && id == SameAsReportCommand) {
        onSameAsReport();
        return TRUE;
    }
    if (code == 0 && id == ViewCommandCommand) {
        onViewCommand();
        return TRUE;
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}
