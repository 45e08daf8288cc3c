#pragma once
// The report wizard's "Summaries" page (template 19320): the report's
// fields (a tree with their tables and images) beside the summaries of each
// wizard group. ">" (or a double click on a field) summarizes the selected
// fields at the selected place, ">>" every field at the end of the group,
// "<" and "<<" take out the selected summary or the group's all; the
// arrows move the selected summary, across groups too. Fields dragged
// onto the summaries are summarized at the node they are let go on; a summary
// dragged onto another node moves there, and dragged off the list goes.
// The selected summary's operation, second field and parameter are chosen
// below the list. What it edits is VRptWizTotalsPageModel.
#include "designer/experts/ExpertFieldList.h"
#include "designer/experts/ExpertFieldTree.h"
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizGroupTree.h"
#include "designer/experts/VRptWizTotalsPageModel.h"
#include "designer/experts/WizardDragDrop.h"
#include "designer/experts/WizardSummaryDetails.h"
#include "designer/experts/WizardFieldButtons.h"
#include "designer/experts/WizardTransferButtons.h"
#include "widgets/buttons/CSFlatButton.h"

class RDFieldDefinition;

class VRptWizTotalsPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizTotalsPage)
public:
    static constexpr UINT TemplateId = 19320;
    static constexpr int FieldList = 17124;
    static constexpr int SummaryList = 1014;
    static constexpr int AddButton = 17127;
    static constexpr int AddAllButton = 17128;
    static constexpr int RemoveButton = 17129;
    static constexpr int RemoveAllButton = 17130;
    static constexpr int UpButton = 17069;
    static constexpr int DownButton = 17070;
    static constexpr int OperationList = WizardSummaryDetails::OperationList;
    static constexpr int SecondFieldList = WizardSummaryDetails::SecondFieldList;
    static constexpr int ParameterEdit = WizardSummaryDetails::ParameterEdit;
    static constexpr int BrowseButton = 1040;
    static constexpr int FindButton = 17134;
    // "The search string could not be found. "
    static constexpr UINT NotFoundText = 17515;

    explicit VRptWizTotalsPage(VReportWizardDlg& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void store() override;

    const VRptWizTotalsPageModel& model() const { return m_model; }
    CSTreeCtrl& fieldTree() { return m_fieldTree; }
    VRptWizGroupTree& summaryTree() { return m_summaryTree; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The field tree's selection, double click and drags; the summaries' drags.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void fillFields();
    void fillSummaries();
    // The summary tree's selection taken by the model.
    void selectSummary();
    void showDetails();
    void updateButtons();
    // The one selected field; -1 for none or several.
    int32_t selectedFieldIndex() const;
    void addSelected();
    // The selected fields let go on the summaries are summarized at the
    // node under the point (after the last node below them); elsewhere
    // nothing happens.
    void dropField(POINT screen);
    // The cursor kind of a node dragged to the point.
    LRESULT summaryDragOver(const WizardRowDrag& drag) const;
    void dropSummary(const WizardRowDrag& drag);
    void addAll();
    void chooseOperation();
    void chooseSecondField();
    void commitParameter();
    void browseData();
    void findField();

    VRptWizTotalsPageModel m_model;
    ExpertFieldList m_fields;
    CSTreeCtrl m_fieldTree;
    ExpertFieldTree m_fieldNodes;
    VRptWizGroupTree m_summaryTree;
    WizardFieldDrag m_fieldDrag;
    WizardSummaryDetails m_details;
    WizardTransferButtons m_transfer;
    WizardFieldButtons m_fieldButtons;
    CSFlatButton m_upButton;
    CSFlatButton m_downButton;
    bool m_filling = false;
};
