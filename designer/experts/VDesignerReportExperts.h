#pragma once
// The designer's answers to the automation interface's expert requests: the
// group expert, the record sort expert, the hierarchical group options, the
// summary insertion, the running total expert and the select expert run as
// dialogs of this library; the requests without one keep the headless
// answer.
#include "automation/designer/DesignerReportExperts.h"

class VDesignerReportExperts final : public IDesignerReportExperts {
public:
    int runGroupExpert(HWND owner, RDReportDocument& document, GroupExpertList& groups) override;
    int runSortDialog(HWND owner, RDReportDocument& document, RDSortFieldList& fields) override;
    // The Group Sort Expert on the cross-tab's rows, edited in place.
    bool runCrossTabTopNDialog(HWND owner, CrossTabDescription& description) override;
    // The Group Sort Expert on the groups with summaries; after OK one
    // RDChangeTopNCommand through the history. No groups with summaries
    // open nothing.
    bool runGroupSortDialog(HWND owner, RDReportDocument& document, RDFieldDefinition* preselected) override;
    int runHierarchicalDialog(RDReportDocument& document, std::vector<std::unique_ptr<RDGroupOptions>>& groups,
        std::vector<int32_t>& indents) override;
    int runInsertSummaryDialog(RDReportDocument& document, RDFieldDefinition* field, CSCommand*& command) override;
    // A new running total; a preset field is fixed. On OK the conditions
    // are new and the caller's.
    int runRunningTotalEditor(HWND owner, RDReportDocument& document, RDFieldDefinition* preset,
        RunningTotalAnswers& answers) override;
    void runSelectExpert(HWND owner, RDReportDocument& document, RDFieldDefinition* preset) override;
    // The chart expert sheet; what it chose is kept until applyChartExpert
    // hands it out.
    int runChartExpert(ChartExpertRequest& request) override;
    // The kept choice: the new data, its place and whether the graph type
    // changed. 14596 when no sheet was confirmed before.
    uint32_t applyChartExpert(ChartExpertRequest& request, ChartExpertAnswers& answers) override;
    // The report alert list ("Create Alerts"), modal; each change runs
    // through the history as it is made.
    void runReportAlertList(HWND owner, RDReportDocument& document) override;
    // The report creation wizard of the gallery's kind on `info`; IDOK when
    // it was finished, IDCANCEL when cancelled or refused (a kind it does
    // not run). Its owner is posted the wizard's closing message.
    int runReportWizard(HWND owner, int32_t kind, ReportWizardInfo& info, const CString& title) override;
    // The report built from the finished wizard's record.
    uint32_t buildWizardReport(int32_t kind, ReportWizardInfo& info) override;

private:
    bool m_chartChosen = false;
    ChartExpertAnswers m_chartAnswers;
};

// Installs the one instance for the life of the process.
void InstallDesignerReportExperts();
