#pragma once
// The report wizard's "Group Sorting" page (template 19214): the group to
// sort, none, the top 5 or the bottom 5 groups, and the summary they are
// compared by. What it edits is VRptWizTopNPageModel.
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizImageLists.h"
#include "designer/experts/VRptWizTopNPageModel.h"

class VRptWizTopNPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizTopNPage)
public:
    static constexpr UINT TemplateId = 19214;
    static constexpr int GroupList = 1015;
    static constexpr int NoneButton = 1028;
    static constexpr int TopButton = 1030;
    static constexpr int BottomButton = 1029;
    static constexpr int SummaryList = 1031;

    explicit VRptWizTopNPage(VReportWizardDlg& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void store() override;

    const VRptWizTopNPageModel& model() const { return m_model; }
    VRptWizImageLists& lists() { return m_lists; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showGroup();
    void showSummaryState();

    VRptWizTopNPageModel m_model;
    VRptWizImageLists m_lists;
};
