#pragma once
// The cross-tab wizard's "Chart" page (template 19315): no chart or a bar,
// line or pie chart, its title, the row or column it changes on, the group
// it is subdivided by and the summary it shows. What it edits is
// VRptWizCrossTabChartPageModel.
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizCrossTabChartPageModel.h"
#include "designer/experts/VRptWizImageLists.h"

class VRptWizCrossTabChartPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizCrossTabChartPage)
public:
    static constexpr UINT TemplateId = 19315;
    static constexpr int TitleEdit = 8165;
    static constexpr int OnChangeList = 8166;
    static constexpr int SubdivisionList = 1064;
    static constexpr int SummaryList = 8167;

    explicit VRptWizCrossTabChartPage(VReportWizardDlg& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    UINT wizardNext() override;
    void store() override;

    const VRptWizCrossTabChartPageModel& model() const { return m_model; }
    VRptWizImageLists& lists() { return m_lists; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showLists();
    void showChoices();

    VRptWizCrossTabChartPageModel m_model;
    VRptWizImageLists m_lists;
    bool m_showing = false;
};
