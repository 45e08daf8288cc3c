#pragma once
// "Set Datasource Location" (template 16602): the report's connections and
// tables above (DbSetLocationTree), each with its "Properties" branch, the
// database explorer below (a DbTreeCtrl in its set location mode). Update
// carries the selected items over to the explorer's selection at once;
// an editable property line takes a new value by editing its label. Close
// ends the dialog; the caller then reads whether anything changed and the
// last status.
#include "designer/database/DbSetLocationModel.h"
#include "designer/database/DbSetLocationTree.h"
#include "designer/database/DbTreeCtrl.h"
#include "widgets/resize/CSResizeDialog.h"

#include <functional>

class RDReportDefinition;

class DbSetLocationDialog : public CSResizeDialog, private DbTreeOwner {
    DECLARE_DYNAMIC(DbSetLocationDialog)
public:
    static constexpr UINT TemplateId = 16602;
    static constexpr int CurrentTree = 4100;
    static constexpr int ExplorerTree = 4101;
    static constexpr int UpdateButton = 4104;
    static constexpr int ReplaceLabel = 4105;
    static constexpr int HelpButton = 57670;
    static constexpr UINT EditCommand = 16377;
    static constexpr UINT SameAsReportCommand = 16378;
    static constexpr UINT ConvertToUncCommand = 16379;
    static constexpr UINT EditCommandTableCommand = 16374;
    static constexpr UINT ViewCommandCommand = 40021;
    static constexpr UINT AddToRepositoryCommand = 40025;
    static constexpr UINT DisconnectFromRepositoryCommand = 40020;
    static constexpr UINT PropertyMenuId = 16376;
    static constexpr UINT CommandMenuId = 16373;

    // What shows a command table's text (the show SQL dialog unless a host
    // replaces it); answers the one it replaces.
    using CommandViewer = std::function<void(CWnd* parent, const CString& text)>;
    static CommandViewer setCommandViewer(CommandViewer viewer);

    DbSetLocationDialog(RDReportDefinition* definition, CWnd* parent);
    ~DbSetLocationDialog() override;
    DbSetLocationDialog(const DbSetLocationDialog&) = delete;
    DbSetLocationDialog& operator=(const DbSetLocationDialog&) = delete;

    bool isChanged() const { return m_model.isChanged(); }
    uint32_t getLastStatus() const { return m_model.getLastStatus(); }
    DbSetLocationModel& getModel() { return m_model; }
    DbSetLocationTree& getCurrentTree() { return m_current; }
    DbTreeCtrl& getExplorerTree() { return m_explorer; }

    BOOL OnInitDialog() override;
    void onUpdate();
    void onSameAsReport();
    // Shows the command of the selected command table.
    void onViewCommand();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void itemsMarked() override {}
    // Fills the upper tree from the lists, selecting the item of `key`.
    void fillCurrentTree(int16_t key);
    void addPropertiesNode(HTREEITEM parent, DbItem& item);
    void onSelectionChanged(HTREEITEM item);
    void onExplorerSelectionChanged(HTREEITEM item);
    void updateButton();
    // True to refuse the edit.
    bool onBeginLabelEdit(HTREEITEM item);
    void onEndLabelEdit(HTREEITEM item);
    // The property line shown by `item` and the connection or table it
    // belongs to; false for any other item.
    bool propertyLineAt(HTREEITEM item, DbPropertyItem*& line, DbItem*& owner) const;
    // The tree again after the lists were built again: expanded branches
    // and the selected position kept.
    void refresh();
    // Tells the user of the tables the replacement could not match.
    void reportUnmatched();
    // The upper tree's menu for `item` at the cursor: 16376 on an editable
    // property line, 16373 on a command table, none elsewhere.
    void showContextMenu(HTREEITEM item);
    DbItem* dbItemAt(HTREEITEM item) const;

    DbSetLocationModel m_model;
    DbSetLocationTree m_current;
    DbTreeCtrl m_explorer;
    HTREEITEM m_anchor = nullptr;
};
