#pragma once
// The report wizard's Fields page (template 19202): the report's fields in
// a field tree on the left, the fields to display on the right, in order,
// each with the image of its kind as on the left.
// ">" (or a double click on a field) adds the selected field, ">>" every
// field of every table, "<" and "<<" take the selected one or all out, the
// arrows move the selected one; fields are dragged from the left onto the
// display list, within it to another place, or off it to take them out.
// "Browse Data..." lists the selected field's values and "Find Field..."
// selects the next field whose name holds a text. What it edits is a
// VRptWizFieldsPageModel over the wizard's record.
#include "designer/experts/VRptWizFieldsPageModel.h"
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/WizardFieldButtons.h"
#include "designer/experts/WizardTransferButtons.h"
#include "designer/formula/VFieldItemSource.h"
#include "designer/formula/VItemTree.h"
#include "fields/lists/ReportFieldListTables.h"
#include "widgets/buttons/CSFlatButton.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <memory>

class FieldListTableSource;

class VRptWizFieldsPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizFieldsPage)
public:
    static constexpr UINT TemplateId = 19202;
    static constexpr int AvailableTree = 17124;
    static constexpr int DisplayTree = 1007;
    static constexpr int AddButton = 17127;
    static constexpr int AddAllButton = 17128;
    static constexpr int RemoveButton = 17129;
    static constexpr int RemoveAllButton = 17130;
    static constexpr int UpButton = 17069;
    static constexpr int DownButton = 17070;
    static constexpr int BrowseButton = 1040;
    static constexpr int FindButton = 17134;
    // "The search string could not be found. "
    static constexpr UINT NotFoundText = 17515;

    explicit VRptWizFieldsPage(VReportWizardDlg& sheet);
    ~VRptWizFieldsPage() override;

    VRptWizFieldsPageModel& model() { return m_model; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void store() override;
    void endDrag() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // The field an available node stands for; none for tables and headings.
    RDFieldDefinition* fieldOf(HTREEITEM item) const;
    void fillDisplay();
    void updateButtons();
    void addSelected();
    void addAll();
    void removeSelected();
    void removeAll();
    void addUnder(HTREEITEM parent);
    void expandUnfilled(HTREEITEM parent);
    void browseData();
    void findField();
    void refillAvailable();
    // The display index before which a drop at the page's client point goes; -1 for the end.
    int32_t dropPosition(POINT point) const;
    void beginDragFrom(int treeId, HTREEITEM item);
    void dragTo(POINT point);
    void dropAt(POINT point);

    VRptWizFieldsPageModel m_model;
    VFieldItemSource m_source;
    VItemTree m_available;
    WizardTransferButtons m_transfer;
    WizardFieldButtons m_fieldButtons;
    CSTreeCtrl m_display;
    CSFlatButton m_upButton;
    CSFlatButton m_downButton;
    std::unique_ptr<FieldListTableSource> m_databaseTables;
    ReportFieldListTables m_reportTables;
    // The tree a drag started on and its node there.
    int m_dragTree = 0;
    HTREEITEM m_dragItem = nullptr;
    bool m_filling = false;
};

// Registers the page for the report wizard's Fields page identifier.
void RegisterReportWizardFieldsPage();
