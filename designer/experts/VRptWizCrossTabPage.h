#pragma once
// The cross-tab wizard's "Cross-Tab" page (template 19318): the report's
// fields beside the cross-tab's columns, rows and summarized fields, each
// with ">" adding the selected field, "<" taking out its selected entry
// and arrows moving it; a date, time, date-time or boolean column or row
// chooses its condition, a summary its operation and its second field or
// parameter. The columns and rows are trees, each entry under the one
// before, with the group picture; the summaries a flat tree with the
// summary picture. Fields dragged from the field tree (the fields under
// their tables, with their images; several may be selected) onto a target
// are added where they are let go; an entry dragged within its target
// moves there, onto another changes sides (a group becoming a summary of
// its field and back), and onto the field tree goes. Next shows once a
// field is summarized. What it edits is VRptWizCrossTabPageModel.
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/ExpertFieldTree.h"
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizGroupTree.h"
#include "designer/experts/VRptWizCrossTabPageModel.h"
#include "designer/experts/WizardDragDrop.h"
#include "designer/experts/WizardFieldButtons.h"
#include "designer/experts/WizardSummaryDetails.h"
#include "widgets/buttons/CSFlatButton.h"

#include <array>

class VRptWizCrossTabPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizCrossTabPage)
public:
    static constexpr UINT TemplateId = 19318;
    static constexpr int FieldList = 17124;
    static constexpr int ColumnList = 17127;
    static constexpr int RowList = 17125;
    static constexpr int SummaryList = 1014;
    static constexpr int AddColumnButton = 1079;
    static constexpr int RemoveColumnButton = 17128;
    static constexpr int AddRowButton = 17131;
    static constexpr int RemoveRowButton = 17132;
    static constexpr int AddSummaryButton = 17129;
    static constexpr int RemoveSummaryButton = 17130;
    static constexpr int ColumnConditionList = 1107;
    static constexpr int RowConditionList = 1108;
    static constexpr int BrowseButton = 1040;
    static constexpr int FindButton = 17134;

    explicit VRptWizCrossTabPage(VReportWizardDlg& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void store() override;
    DWORD activeButtons() const override;

    const VRptWizCrossTabPageModel& model() const { return m_model; }
    CSTreeCtrl& fieldTree() { return m_fieldTree; }
    // By List: rows, columns, summaries.
    VRptWizGroupTree& targetTree(VRptWizCrossTabPageModel::List list) { return m_lists[static_cast<size_t>(list)]; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The field tree's selection and drags; the lists' drags.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct Block {
        VRptWizCrossTabPageModel::List list;
        int listId;
        int addId;
        int removeId;
        int upId;
        int downId;
        // 0 for the summaries, which show their details instead.
        int conditionId;
    };
    static const std::array<Block, 3>& blocks();

    void fillFields();
    void fillList(const Block& block);
    // The selected fields added to the block's list from `position` on (-1
    // the end); a single field moves the tree on to the next.
    void addSelected(const Block& block, int32_t position);
    // The selected fields let go on one of the lists.
    void dropField(POINT screen);
    // The block of a target's control id; null for another.
    static const Block* blockOfList(int listId);
    // The target tree's selection taken.
    void selectEntry(const Block& block);
    // Where an entry of `from` let go at the point would go: the list's
    // block, or null over the tree (where it goes) or nowhere.
    const Block* entryTarget(POINT screen, bool& overTree) const;
    // The cursor kind of a list's entry dragged to the point.
    LRESULT entryDragOver(const WizardRowDrag& drag) const;
    void dropEntry(const WizardRowDrag& drag);
    // The selected entry's condition or details, and the buttons.
    void showSelected(const Block& block);
    void showCondition(const Block& block);
    void updateButtons();
    void browseData();
    void findField();
    // The one selected field; -1 for none or several.
    int32_t selectedFieldIndex() const;
    int32_t selected(const Block& block) const;
    void commitParameter();

    VRptWizCrossTabPageModel m_model;
    WizardFieldButtons m_fieldButtons;
    ExpertFieldList m_fields;
    CSTreeCtrl m_fieldTree;
    ExpertFieldTree m_fieldNodes;
    // By List: rows, columns, summaries.
    std::array<VRptWizGroupTree, 3> m_lists;
    WizardFieldDrag m_fieldDrag;
    WizardSummaryDetails m_details;
    std::array<CSFlatButton, 6> m_arrows;
    std::array<int32_t, 3> m_selection{-1, -1, -1};
    bool m_filling = false;
};
