#pragma once
// The database explorer's tree control: shows the process-wide hierarchy of
// explorer items (ExplorerItemCache), one DBTVItem record binding each
// tree item to its DbItem. Mode 0 serves the database expert, 1 the set
// location dialog, 2 the server explorer (no report data interface). It
// starts against the query engine once (initialise), adds each bitmap to
// its image list on first use, fills one branch per fill operation
// (drivers, "More Data Sources", a connection's tables), puts a
// placeholder under a node with no children, and logs connections on and
// off.
#include "database/explorer/DBTVItem.h"
#include "database/explorer/DbTreeControl.h"
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/IQEEngine.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/controls/CImageList.h"
#include "widgets/trees/CSDbTreeAdapter.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class CDEIDispatchList;
class DBDataInterface;
class DbItem;
class DBDatabaseTable;
class PromptParameterValueList;
struct IQECollection;
struct IQEConnection;
struct IQETable;
struct IRepositoryInfoObject;

// The host's notification object: told whenever items were marked or
// unmarked as used by the report, and asked to take out a report table
// whose item the explorer's menu removes (the host's own removal, which
// may refuse: false keeps the table and its mark). A host without a table
// list leaves the table to the report and lets the mark go.
class DbTreeOwner {
public:
    virtual void itemsMarked() = 0;
    virtual bool removeTableFromReport(DBDatabaseTable& table);

protected:
    ~DbTreeOwner() = default;
};

class DbTreeCtrl : public CSTreeCtrl, public DbTreeControl {
    DECLARE_DYNAMIC(DbTreeCtrl)
public:
    static constexpr int32_t DatabaseExpertMode = 0;
    static constexpr int32_t SetLocationMode = 1;
    static constexpr int32_t ServerExplorerMode = 2;

    static constexpr int32_t FolderImage = 22748;
    static constexpr int32_t TableImage = 22746;
    static constexpr int32_t CategoryImage = 22750;
    static constexpr int32_t ProcedureImage = 16775;
    static constexpr int32_t PlaceholderImage = 16583;
    static constexpr uint32_t OptionsCaptionId = 17136;

    DbTreeCtrl(DBDataInterface* dataInterface, int32_t mode, DbTreeOwner* owner);
    ~DbTreeCtrl() override;
    DbTreeCtrl(const DbTreeCtrl&) = delete;
    DbTreeCtrl& operator=(const DbTreeCtrl&) = delete;

    int32_t getMode() const { return m_mode; }
    void setDisplayMode(uint16_t mode) { m_displayMode = mode; }
    // The engine: the data interface's session, else the process's component.
    void setEngineSession(IQEEngine* engine);
    // The session the tree started on; false before it has one.
    bool getEngineSession(ComPtr<IQEEngine>& engine) const
    {
        engine = m_engineSession;
        return static_cast<bool>(engine);
    }

    // Reads the exclusion list, finds the engine session, the connection
    // manager (made once for the process) and its two sources; true once
    // they are there.
    bool initialise();
    bool isInitialised() const { return m_initialised != 0; }
    // The hierarchy's root, made when missing, with the tree's display mode
    // from "DisplayDBFieldBy"; the tree shows its children.
    bool fillTree();
    // Shows (again) the children of `item`'s tree item, or the top items
    // for the root.
    bool showChildren(DbItem& item);
    // The tree item that shows `item`; 0 when none does.
    HTREEITEM findTreeItem(const DbItem& item) const;
    DbItem* getDbItem(HTREEITEM item) const;

    // ---- images and placeholders ----
    // The image list's index of the bitmap, added on first use.
    int32_t getImageIndex(int32_t bitmapId) const override;
    int32_t getImageCount() const { return static_cast<int32_t>(m_imageIds.size()); }
    // A "...no items found..." child for an item without children.
    void addPlaceholder(DbItem& item);
    // Deletes the placeholder children of the item and their tree items.
    void removePlaceholders(HTREEITEM item);

    // ---- drivers ----
    // "lmdb_JavaBeans.dll" always; then the registry's list when it was
    // read, else the built-in exclusions. Ignoring case.
    static bool isExcludedDriver(const CString& dllName);
    // "Create New Connection": the engine's drivers that are allowed and not
    // excluded, sorted, "Database Files", then "More Data Sources" last;
    // the drivers of "DataExplorerDatabaseOrder" first, in its order.
    void fillDriverList(DbItem& item);
    // "More Data Sources": drivers offered but not installed. This system
    // installs nothing on demand, so it lists none.
    void fillMoreDataSources(DbItem& item);
    // Nothing is installed on demand: false, the item unchanged.
    bool installDriver(DbItem& item);
    // The driver that the item's (or its ancestors') stored "Database DLL"
    // names, only when the engine's allow-list holds it; a path or another
    // name gives false.
    static bool resolveStoredDriver(const DbItem& item, CString& dllName);
    // Sources given by the host in place of the engine's (initialise then
    // only reads the exclusion list).
    void setSources(IQEDriverInfo* currentConnections, IQEDriverList* driverList);
    // A database file item under `parent` (none without one).
    DbItem* addFileItem(DbItem* parent, const CString& directory, const CString& name, int32_t image, int32_t kind);

    // ---- a connection's contents ----
    // The connection's properties as the item's stored text (secrets
    // dropped), its driver library, and with `addToHistory` the history.
    void fillItemFromConnection(DbItem& item, bool addToHistory);
    bool canExecuteCommand(DbItem& item);
    // The database options' "FetchOptions" into the engine's fetch options.
    void prepareTableListing();
    // The child objects as items under `item`: straight under it when all
    // share one category, else in category folders in the order 1 to 8.
    void listTables(DbItem& item, IQECollection* children);

    // ---- selection, logon and removal ----
    bool isConnectionLoggedOn(const DbItem& item) const;
    // Logs the connection on through the database layer (which asks for
    // credentials when needed); a failure other than "User cancelled." is
    // shown. The connection the layer then holds comes back.
    bool logonConnection(ComPtr<IQEConnection>& connection);
    // A favorite that is no placeholder; with `includeRepository` also a
    // repository item that is no folder.
    bool isEditableItem(HTREEITEM item, bool includeRepository) const;
    void getSelectionLogonState(bool& canLogOn, bool& canLogOff) const;
    bool isSelectedKindPresent(int32_t kind) const;
    void restrictSelectionToKind();
    bool hasChildForConnection(const DbItem& parent, IQEDriverInfo* info) const;
    void notifyOwner();
    // Deletes the target's node, its children and item; logs it off.
    void removeTargetItem();
    // Every node showing `item`'s connection loses its children; saved
    // entries ("Favorites", "History") stay, others go.
    void removeConnectionNodes(HTREEITEM first, const DbItem& item);
    // The selected tables (connections in mode 2) are unmarked, and in
    // mode 2 logged off and removed; saved entries stay without their info.
    void removeSelectedItems();
    void deleteTreeItems(HTREEITEM first, bool deleteControlItems, bool deleteDbItems, bool logOff);
    HTREEITEM getTargetItem() const { return m_targetItem; }
    void setTargetItem(HTREEITEM item) { m_targetItem = item; }
    // The "Options" sheet with the database page; OK takes its display mode.
    void onOptions();

    // ---- DbTreeControl ----
    uint16_t getDisplayMode() const override { return m_displayMode; }
    DbTreeItemHandle getRootItem() const override { return m_items.getRootItem(); }
    DbTreeItemHandle insertItem(DbTreeItemHandle parent, const CString& text, int32_t image, bool hasChildren,
        DBTVItem* data) override;
    void expandItem(DbTreeItemHandle item) override { m_items.expandItem(item); }
    DbTreeItemHandle getChildItem(DbTreeItemHandle item) const override { return m_items.getChildItem(item); }
    DbTreeItemHandle getNextSiblingItem(DbTreeItemHandle item) const override
    {
        return m_items.getNextSiblingItem(item);
    }
    DBTVItem* getItemData(DbTreeItemHandle item) const override { return m_items.getItemData(item); }
    void setItemImage(DbTreeItemHandle item, int32_t image) override { m_items.setItemImage(item, image); }
    void removePlaceholderChildren(DbItem& node) override { m_items.removePlaceholderChildren(node); }

    // ---- connections, favorites, database files, the report, expansion and actions ----
    static constexpr int32_t ConnectionImage = 22744;
    static constexpr int32_t AddCommandImage = 16906;
    // The menu of the tree's context commands and its commands.
    static constexpr uint32_t ContextMenuId = 17539;
    static constexpr UINT AddToReportCommand = 45467;
    static constexpr UINT AddToFavoritesCommand = 45472;
    static constexpr UINT AddCommandToReportCommand = 40030;
    static constexpr UINT MakeNewConnectionCommand = 40029;
    static constexpr UINT RemoveFromReportCommand = 45508;
    static constexpr UINT PropertiesCommand = 45468;
    static constexpr UINT RenameFavoriteCommand = 45473;
    static constexpr UINT DeleteFavoriteCommand = 45474;
    static constexpr UINT OptionsCommand = 45606;
    static constexpr UINT RefreshCommand = 45520;
    static constexpr UINT DeleteRepositoryItemCommand = 45607;
    static constexpr UINT RenameRepositoryItemCommand = 45608;
    // What shows an item's properties: the properties dialog once a host
    // installs it; none shows nothing.
    using PropertiesRunner = std::function<void(CWnd* parent, DbItem& item)>;
    static PropertiesRunner setPropertiesRunner(PropertiesRunner runner);
    // What asks for a new command's SQL text and the descriptions of its
    // "{?name}" parameters on a connection; false: cancelled. None
    // installed: the SQL command dialog.
    using SqlCommandRunner = std::function<bool(CWnd* parent, IQEConnection& connection, CString& sql,
        PromptParameterValueList& parameters)>;
    static SqlCommandRunner setSqlCommandRunner(SqlCommandRunner runner);

    // Connections (DbTreeCtrlConnections.cpp).
    bool fillCurrentConnections(DbItem& item);
    bool fillDriverConnections(DbItem& item);
    // A new connection from the item's stored properties; the caller owns it.
    bool createItemConnection(DbItem& item, ComPtr<IQEConnection>& connection);
    // 1 when copied, 0 when the item has its connection already, else a status.
    uint32_t copyItemPropertiesToConnection(DbItem& item, ComPtr<IQEConnection> connection);
    bool connectItem(DbItem& item);
    // Makes each child's connection and gives it back at once.
    void createChildConnections(DbItem& folder);
    // Removes an unconnected connection that no report uses from the
    // engine's list, which otherwise keeps every connection it made.
    void giveBackConnection(IQEConnection* connection) const;
    // Gives back the connections of the saved entries below the item before
    // they are deleted.
    void giveBackConnections(const DbItem& item) const;
    bool addConnectionItem(DbItem& parent, ComPtr<IQEConnection>& connection);
    bool makeNewConnection(DbItem& driver);
    bool fillConnectionItem(DbItem& item);

    // Favorites and item editing (DbTreeCtrlFavorites.cpp).
    bool canAddToFavorites() const;
    void onAddToFavorites();
    void addSelectedToFavorites();
    void onRenameFavorite();
    void onRenameRepositoryItem();
    bool renameFavorite(HTREEITEM item, const CString& text);
    bool renameRepositoryItem(DbItem& item, const CString& text);
    void onDeleteFavorite();
    void deleteFavorite();
    void onDeleteRepositoryItem();
    void onProperties();

    // Database files (DbTreeCtrlFiles.cpp).
    // The file dialog's filter for the node's driver.
    CString databaseFileFilter(const DbItem& node) const;
    bool findDatabaseFiles(DbItem& node);
    bool openDatabaseFile(DbItem& node, const CString& path);

    // Adding to the report (DbTreeCtrlReport.cpp).
    void addItemToReport(DbItem* item, bool force);
    // Every table under the item (through its folders and qualifiers) added.
    void addEveryTableUnder(DbItem& item);
    void onRemoveFromReport();
    // The database expert's explorer: whether the table item stands for a
    // table the report has.
    bool isReportTable(DbItem& item) const;
    // Every listed table marked as the report has it or not, the shown
    // items' images with it (the listing outlives the report it was made for).
    void markReportTables();
    bool createCommand(DbItem& item, ComPtr<IQETable>& command, ComPtr<IQEConnection>& connection);
    void addCommandToReport(DbItem& item);
    bool addDatabaseFileToReport(DbItem& item);
    // The index in `commands` of the data-environment command the item
    // stands for; -1 when the data environments no longer have it.
    static int32_t findDataEnvironmentCommand(const DbItem& item, const CDEIDispatchList& commands);

    // Building and expansion (DbTreeCtrl.cpp).
    // `how` 1: an action child asks for its parent's action at once.
    bool expandItem(DbItem& item, int32_t how, bool allowPrompt);
    void refreshTree();
    void updateOlapDriverItem();
    void refreshOpenConnections(DbItem& item);

    // Actions (DbTreeCtrlActions.cpp).
    void onItemDoubleClicked(HTREEITEM item);
    void activateItem();
    void addSelectionToReport();
    void addConnectionTablesToReport(DbItem& item);
    void onAddToReport();
    void onAddCommandToReport();
    void onMakeNewConnection();
    // The context menu at the screen point, its commands sent to this tree.
    void showContextMenu(POINT screen);
    // Runs a command of the context menu; false for another id.
    bool onContextCommand(UINT id);
    // Whether the context menu offers the command now.
    bool isContextCommandEnabled(UINT id) const;

    // ---- data sets, the repository and data environments (own files) ----
    // The most nested levels of data-environment commands that are placed.
    static constexpr int32_t MaximumCommandDepth = 64;
    // The project's data sets (`dataSets` 1, "ADO.NET DataSets") or objects
    // (0, ".NET Objects"), else the data sets the host handed over, as
    // connection items of the ADO.NET driver, sorted; a name the folder
    // already holds is not added again.
    void fillDotNetSources(DbItem& item, int32_t dataSets);
    // The repository server node under a repository root; false without a
    // repository session or on any failure of the repository client.
    bool fillRepositoryRoot(DbItem& root);
    // The subfolders and report commands of a repository folder, in the
    // repository's order; true when at least one item was made.
    bool fillRepositoryFolder(DbItem& folder);
    // The item of a repository folder object under `parent`; none for
    // another kind of object, an empty name or URI, or the custom-function
    // folder.
    static DbItem* createRepositoryFolderItem(IRepositoryInfoObject* object, DbItem& parent);
    // The connection item of a report command object under `parent`; none
    // for another kind of object or a text that cannot be read.
    static DbItem* createRepositoryCommandItem(IRepositoryInfoObject* object, DbItem& parent);
    // The host's data-environment commands under the folder: by data
    // environment, then connection, child commands under their parents;
    // false when the data environments cannot be listed.
    static bool fillDataEnvironment(DbItem& folder);
    // The commands of `list` whose parent is entry `parentEntry`'s command
    // (same data environment and connection) under `parent`, recursively;
    // `placed` marks the entries placed, so that each is placed once.
    static void addChildCommands(DbItem& parent, size_t parentEntry, const CDEIDispatchList& list,
        std::vector<bool>& placed, int32_t depth = 1);

protected:
    void onItemExpanded(HTREEITEM item, BOOL expanded) override;
    void onSelChanged(HTREEITEM oldItem, HTREEITEM newItem) override;
    // Only editable items take a new label.
    BOOL onBeginLabelEdit(HTREEITEM item) override;

private:
    // The engine connection behind an item; none without one.
    static ComPtr<IQEConnection> connectionOf(const DbItem& item);
    void logOff(const DbItem& item) const;
    // Deletes the tree item with its records, leaving the DbItems.
    void deleteNode(HTREEITEM item);
    std::vector<HTREEITEM> selectedItems() const;

    mutable std::vector<int32_t> m_imageIds;
    mutable CImageList m_images;
    HTREEITEM m_targetItem = nullptr;
    int32_t m_mode;
    uint16_t m_displayMode = ShowName;
    DbTreeOwner* m_owner;
    ComPtr<IQEEngine> m_engineSession;
    ComPtr<IQEDriverInfo> m_currentConnections;
    ComPtr<IQEDriverList> m_driverList;
    DBDataInterface* m_dataInterface;
    uint16_t m_initialised = 0;
    mutable CSDbTreeAdapter m_items{*this};

    // ---- expansion, labels, keys, menus and actions ----
    BOOL onItemExpanding(HTREEITEM item, BOOL expanding) override;
    void onDoubleClick(HTREEITEM item) override;
    BOOL onEndLabelEdit(HTREEITEM item, CString text) override;
    void updateMenuItem(CMenu* popup, int position, UINT id) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Deletes the item's children, first the tree items that show them.
    void clearChildren(DbItem& item);
    std::unique_ptr<DbItem> makeCurrentConnectionsItem() const;
    // Whether expanding the item, which has children, builds them again.
    bool isRebuiltOnExpanding(const DbItem& item) const;
    // The report's tables use the connection.
    bool isUsedByReport(IQEConnection* connection) const;
    void onRightClick(HTREEITEM item) override;
    // Runs the action of an action child's parent and shows its children again.
    void runActionChild(DbItem& child);
    bool m_filling = false;
    HTREEITEM m_contextItem = nullptr;
};

// The item's driver library is the Lensview driver's; false for none.
bool isLensviewDriver(const DbItem* item);
// A file dialog's filter of (description, pattern) pairs: "desc|pattern"
// joined by "|", ended by "||" and a line feed.
CString buildFileFilter(std::span<const std::pair<CString, CString>> pairs);
