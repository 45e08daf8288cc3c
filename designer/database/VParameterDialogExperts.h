#pragma once
// The designer report interface's experts with the parameter definition
// dialog in place of the headless answer: every other dialog goes on to
// the experts installed before.
#include "automation/designer/DesignerReportExperts.h"

class VParameterDialogExperts final : public IDesignerReportExperts {
public:
    explicit VParameterDialogExperts(IDesignerReportExperts& next) : m_next(next) { }

    int runInsertGroupSheet(RDReportDocument& document, const CString& title, RDGroupOptions& options,
        int16_t& repeatGroupHeader, int16_t& keepGroupTogether) override;
    int runGroupExpert(HWND owner, RDReportDocument& document, GroupExpertList& groups) override;
    int runSortDialog(HWND owner, RDReportDocument& document, RDSortFieldList& fields) override;
    bool runCrossTabTopNDialog(HWND owner, CrossTabDescription& description) override;
    bool runGroupSortDialog(HWND owner, RDReportDocument& document, RDFieldDefinition* preselected) override;
    int runHierarchicalDialog(RDReportDocument& document, std::vector<std::unique_ptr<RDGroupOptions>>& groups,
        std::vector<int32_t>& indents) override;
    int runInsertSummaryDialog(RDReportDocument& document, RDFieldDefinition* field, CSCommand*& command) override;
    int runRunningTotalEditor(HWND owner, RDReportDocument& document, RDFieldDefinition* preset,
        RunningTotalAnswers& answers) override;
    int runChartExpert(ChartExpertRequest& request) override;
    uint32_t applyChartExpert(ChartExpertRequest& request, ChartExpertAnswers& answers) override;
    int runFormulaNameDialog(HWND owner, RDReportDocument& document, FieldNameAnswers& answers) override;
    int runSQLExpressionNameDialog(HWND owner, RDReportDocument& document, FieldNameAnswers& answers) override;
    void runSQLExpressionEditor(HWND owner, RDReportDocument& document, RDSQLExpressionFieldDefinition& field) override;
    void runSelectExpert(HWND owner, RDReportDocument& document, RDFieldDefinition* preset) override;
    // RunNewParameterFieldDialog without OLAP filter information.
    uint32_t runParameterDefinitionDialog(HWND owner, RDReportDocument& document, CSCommand*& command) override;
    void runReportAlertList(HWND owner, RDReportDocument& document) override;
    int runStyleExpert(HWND owner, RDReportDocument& document, int32_t& style) override;
    int runReportGallery(RDReportDocument& document, int32_t& choice) override;
    int runReportWizard(HWND owner, int32_t kind, ReportWizardInfo& info, const CString& title) override;
    uint32_t buildWizardReport(int32_t kind, ReportWizardInfo& info) override;

private:
    IDesignerReportExperts& m_next;
};

// Puts the parameter definition dialog in front of the experts installed now,
// and makes it the designer host's editor of a parameter field.
void InstallParameterDialogExperts();
