#pragma once
// The map fields dialog's window over its model: the unmapped report fields
// and the database fields still free and of the selected field's type,
// "M&ap" and "Match &type", the mapped report fields beside the database
// fields they map to and "&Unmap". Each tree shows a root and a table
// level above its fields; a selection in one mapped tree selects the item
// at the same position in the other. The caller runs the model's automatic
// mapping first; OnInitDialog runs it when it has not run.
#include "designer/experts/VMapFieldDialogModel.h"
#include "widgets/resize/CSResizeDialog.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <array>
#include <cstdint>
#include <vector>

// The texts of the trees' two upper levels.
struct VMapFieldTreeTexts {
    // The old table's display name under "Report Fields".
    CString oldTable;
    // The new table's connection text and, under it, its name.
    CString newConnection;
    CString newTable;
};

class VMapFieldDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(VMapFieldDialog)
public:
    static constexpr UINT TemplateId = 16895;
    static constexpr int UnmappedTree = 17820;
    static constexpr int DatabaseTree = 17821;
    static constexpr int MappedTree = 17823;
    static constexpr int MappedDatabaseTree = 17824;
    static constexpr int MapButton = 17826;
    static constexpr int MatchTypeCheck = 17825;
    static constexpr int UnmapButton = 17827;
    static constexpr int MappedLabel = 17822;
    static constexpr int SeparatorLine = 17707;
    static constexpr int HelpButton = 57670;
    static constexpr UINT ReportFieldsString = 16840;

    // The model must outlive the dialog.
    VMapFieldDialog(VMapFieldDialogModel& model, const VMapFieldTreeTexts& texts, CWnd* parent);

    BOOL OnInitDialog() override;

    // The field items a tree shows, in order: their report or database
    // field indexes.
    std::vector<int32_t> getShownFields(int treeId) const;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    CSTreeCtrl& tree(int treeId);
    const CSTreeCtrl& tree(int treeId) const;
    // The field index of the tree's selected field item; -1 for none.
    int32_t selectedField(int treeId) const;
    // The position of the selected field item among the tree's field items.
    int32_t selectedPosition(int treeId) const;
    void selectPosition(int treeId, int32_t position);
    std::vector<HTREEITEM> fieldItems(int treeId) const;
    void fillTree(int treeId, const CString& root, const CString& table, const std::vector<int32_t>& fields,
        bool database);
    void refreshAll();
    void refreshDatabaseTree();
    void selectionChanged(int treeId);
    void updateButtons();
    void onMap();
    void onUnmap();

    VMapFieldDialogModel& m_model;
    VMapFieldTreeTexts m_texts;
    std::array<CSTreeCtrl, 4> m_trees;
    int32_t m_selectedType = VMapFieldDialogModel::NoValueType;
    // Off while one mapped tree follows the other's selection.
    bool m_syncMapped = true;
};
