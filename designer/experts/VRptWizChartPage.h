#pragma once
// The report wizard's "Chart" page (template 19212): no chart or a bar,
// line or pie chart, its title, the group it changes on and the summary it
// shows. What it edits is VRptWizChartPageModel.
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/VRptWizChartPageModel.h"
#include "designer/experts/VRptWizImageLists.h"

class VRptWizChartPage : public VReportWizardPage {
    DECLARE_DYNAMIC(VRptWizChartPage)
public:
    static constexpr UINT TemplateId = 19212;
    static constexpr int NoChartButton = 8161;
    static constexpr int BarChartButton = 8162;
    static constexpr int LineChartButton = 8163;
    static constexpr int PieChartButton = 8164;
    static constexpr int TitleEdit = 8165;
    static constexpr int OnChangeList = 8166;
    static constexpr int SummaryList = 8167;

    explicit VRptWizChartPage(VReportWizardDlg& sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    UINT wizardNext() override;
    void store() override;

    const VRptWizChartPageModel& model() const { return m_model; }
    VRptWizImageLists& lists() { return m_lists; }

    // What the chart pages share: a list filled with entries, the kind
    // buttons checked for a kind, and the kind of a button (-1 for another
    // control).
    static void fillList(VRptWizImageLists& lists, int id, const std::vector<VRptWizChartPageModel::Entry>& entries);
    static void checkKind(HWND page, int32_t kind);
    static int32_t kindOfButton(UINT id);

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showLists();
    void showChoices();

    VRptWizChartPageModel m_model;
    VRptWizImageLists m_lists;
    // Set while the page writes the title edit itself.
    bool m_showing = false;
};
