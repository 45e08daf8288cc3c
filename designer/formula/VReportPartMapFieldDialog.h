#pragma once
// The report part map fields dialog's window over its model: the pasted
// context's unmapped fields beside the report fields still free, "&Map",
// the mapped pairs (original, then mapped field, a row each) and "&Unmap".
// OK is enabled only when every context field is mapped.
#include "designer/formula/VReportPartMapFieldDialogModel.h"
#include "widgets/resize/CSResizeDialog.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <array>
#include <cstdint>

class VReportPartMapFieldDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(VReportPartMapFieldDialog)
public:
    static constexpr UINT TemplateId = 27920;
    static constexpr int UnmappedTree = 17820;
    static constexpr int ReportFieldsTree = 17821;
    static constexpr int MapButton = 17826;
    static constexpr int MappedLabel = 17822;
    static constexpr int SeparatorLine = 17707;
    static constexpr int MappedList = 17833;
    static constexpr int UnmapButton = 17827;
    static constexpr int HelpButton = 57670;

    // The model must outlive the dialog.
    VReportPartMapFieldDialog(VReportPartMapFieldDialogModel& model, CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    CSTreeCtrl& tree(int treeId) { return m_trees[treeId == UnmappedTree ? 0 : 1]; }
    const CSTreeCtrl& tree(int treeId) const { return m_trees[treeId == UnmappedTree ? 0 : 1]; }
    // The index of the tree's selected item among its items; -1 for none.
    int32_t selectedIndex(int treeId) const;
    void selectIndex(int treeId, int32_t index);
    void fillTree(int treeId, const std::vector<CString>& names);
    // The trees and the pairs refilled; the trees' selections at these
    // indices (or their last items), the pair `pair` selected.
    void refill(int32_t unmapped, int32_t report, int32_t pair);
    void updateButtons();
    void onMap();
    void onUnmap();

    VReportPartMapFieldDialogModel& m_model;
    std::array<CSTreeCtrl, 2> m_trees;
};
