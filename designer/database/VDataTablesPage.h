#pragma once
// The database expert's Data page (template 19300): the database explorer
// beside the report's tables, grouped under their connections. ">" adds
// the explorer's selected tables and commands and moves the selection on
// to the next item, ">>" every table under a selected connection; "<"
// takes the selected table out (the data interface asks when the report
// uses fields of it), "<<" every table, after a question when the report
// uses database fields. F2 (or a double click) on a table of the right
// tree renames it: a new alias, not empty, goes to the data interface,
// which refuses one in use. The right tree is made again from the
// report's database after every change, and the sheet is told of it.
#include "designer/database/DbSetLocationTree.h"
#include "designer/database/DbTreeCtrl.h"
#include "designer/database/BoldHeading.h"
#include "designer/experts/VWizardPage.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class DBDataInterface;
class DBDatabaseTable;
class DbItem;

class VDataTablesPage : public VWizardPage, private DbTreeOwner {
    DECLARE_DYNAMIC(VDataTablesPage)
public:
    static constexpr UINT TemplateId = 19300;
    static constexpr UINT CaptionId = 16792;
    static constexpr int ExplorerTree = 1000;
    static constexpr int SelectedTree = 8150;
    static constexpr int AddButton = 17127;
    static constexpr int AddAllButton = 17128;
    static constexpr int RemoveButton = 17129;
    static constexpr int RemoveAllButton = 17130;
    static constexpr int SelectedLabel = 1018;
    static constexpr int Heading = 19301;
    // "Remove All Tables": "The report is using fields from one or more tables. Continue?"
    static constexpr UINT RemoveAllCaption = 18124;
    static constexpr UINT RemoveAllText = 18123;
    // The right tree's menu: popup 0 on a command, popup 1 on a table or a connection.
    static constexpr UINT MenuId = 16373;
    static constexpr UINT EditCommandCommand = 16374;
    // The right tree's bitmaps and their places in its image list.
    static constexpr int32_t ConnectionBitmap = 22744;
    static constexpr int32_t TableBitmap = 22746;
    static constexpr int32_t ProcedureBitmap = 16775;
    static constexpr int ConnectionImage = 1;
    static constexpr int TableImage = 2;
    // State pictures 6 pixels wide: a connection of the repository 1, any other 3.
    static constexpr UINT StateBitmap = 16970;
    static constexpr int StateImageWidth = 6;
    static constexpr int RepositoryState = 1;
    static constexpr int LocalState = 3;
    static constexpr UINT ViewCommandCommand = 40021;
    static constexpr UINT DisconnectFromRepositoryCommand = 40020;
    static constexpr UINT AddToRepositoryCommand = 40025;
    static constexpr UINT RenameCommand = 40028;
    static constexpr UINT PropertiesCommand = 40027;

    explicit VDataTablesPage(VWizardSheet& sheet);
    ~VDataTablesPage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Ends a drag in progress and lets the mouse go.
    void endDrag() override;

    // The right tree made again from the report's database.
    void refreshSelectedTables();
    void updateButtons();
    // Takes the table of that alias out; unless `noRefresh`, the tree is
    // made again and the sheet told. False when it stayed.
    virtual bool removeTable(const CString& alias, bool ask, bool noRefresh);
    // Some database field of the report is used.
    virtual bool areDatabaseFieldsUsed() const;
    // The explorer added tables or commands.
    void onDatabaseAdded();

    DbTreeCtrl& getExplorer() { return m_explorer; }
    CSTreeCtrl& getSelectedTables() { return m_selected; }
    // The table of the item renamed to `alias`; false (the failure shown)
    // when the data interface refused it.
    bool renameTable(HTREEITEM item, const CString& alias);
    // A table is a command when its kind is 7, or when it is read through
    // "lmdb_query.dll" and its connection holds a "Lumora SQL Query" text.
    static bool isCommand(const DBDatabaseTable& table);
    // The menu of the item of the right tree at the cursor, and its command run.
    void showContextMenu(HTREEITEM item);
    // What the Properties command shows for a connection node; none for a table item.
    DbItem* connectionItemOf(HTREEITEM item) const;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void itemsMarked() override { onDatabaseAdded(); }
    // The explorer's menu removes a table as "<" does.
    bool removeTableFromReport(DBDatabaseTable& table) override;
    DBDataInterface* data() const;
    void addSelected(bool containers);
    void selectNextExplorerItem();
    void removeSelected();
    void removeAll();
    // The alias of a table item of the right tree; empty for a connection node.
    CString aliasOf(HTREEITEM item) const;
    // The report's table of a table item; none for a connection node.
    DBDatabaseTable* tableOf(HTREEITEM item) const;
    void runMenuCommand(UINT command, HTREEITEM item);
    // A drag of an explorer item, or of a table of the right tree, begun;
    // its release adds (over the right tree) or takes the table out (off it).
    void beginTreeDrag(int treeId, HTREEITEM item);
    void dropTreeDrag(POINT point);
    // Whether the point of the page's client area is over the right tree.
    void showInsertMark(bool shown);
    bool overSelectedTree(POINT point) const;
    void viewCommand(DBDatabaseTable& table);
    void editCommand(DBDatabaseTable& table);
    void disconnectFromRepository(DBDatabaseTable& table);

    // The tree keeps the text an edit of a label ended with.
    DbSetLocationTree m_selected;
    BoldHeading m_heading;
    DbTreeCtrl m_explorer;
    int m_dragTree = 0;
    HTREEITEM m_dragItem = nullptr;
    // The connection nodes' items, for their Properties.
    std::vector<std::pair<HTREEITEM, std::unique_ptr<DbItem>>> m_connectionItems;
};
