/*
 * Answers the designer's request for a parameter definition dialog itself and passes the other
 * requests, with their arguments and results unchanged, to the experts it was built around. Those
 * experts are held by reference, so they must outlive this object. InstallParameterDialogExperts
 * builds the one instance around the experts in force, puts it in their place and registers a
 * second way in, the designer host's callback for editing a parameter that already exists.
 */
#include "designer/database/VParameterDialogExperts.h"

#include "designer/database/RVCreateNewPromptingVarDlg.h"
#include "designer/format/VDesignerHost.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/mfc/windows/CWnd.h"

#include <memory>

int VParameterDialogExperts::runInsertGroupSheet(RDReportDocument& document, const CString& title,
    RDGroupOptions& options, int16_t& repeatGroupHeader, int16_t& keepGroupTogether)
{
    return m_next.runInsertGroupSheet(document, title, options, repeatGroupHeader, keepGroupTogether);
}

int VParameterDialogExperts::runGroupExpert(HWND owner, RDReportDocument& document, GroupExpertList& groups)
{
    return m_next.runGroupExpert(owner, document, groups);
}

int VParameterDialogExperts::runSortDialog(HWND owner, RDReportDocument& document, RDSortFieldList& fields)
{
    return m_next.runSortDialog(owner, document, fields);
}

bool VParameterDialogExperts::runCrossTabTopNDialog(HWND owner, CrossTabDescription& description)
{
    return m_next.runCrossTabTopNDialog(owner, description);
}

bool VParameterDialogExperts::runGroupSortDialog(HWND owner, RDReportDocument& document,
    RDFieldDefinition* preselected)
{
    return m_next.runGroupSortDialog(owner, document, preselected);
}

int VParameterDialogExperts::runHierarchicalDialog(RDReportDocument& document,
    std::vector<std::unique_ptr<RDGroupOptions>>& groups, std::vector<int32_t>& indents)
{
    return m_next.runHierarchicalDialog(document, groups, indents);
}

int VParameterDialogExperts::runInsertSummaryDialog(RDReportDocument& document, RDFieldDefinition* field,
    CSCommand*& command)
{
    return m_next.runInsertSummaryDialog(document, field, command);
}

int VParameterDialogExperts::runRunningTotalEditor(HWND owner, RDReportDocument& document, RDFieldDefinition* preset,
    RunningTotalAnswers& answers)
{
    return m_next.runRunningTotalEditor(owner, document, preset, answers);
}

int VParameterDialogExperts::runChartExpert(ChartExpertRequest& request)
{
    return m_next.runChartExpert(request);
}

uint32_t VParameterDialogExperts::applyChartExpert(ChartExpertRequest& request, ChartExpertAnswers& answers)
{
    return m_next.applyChartExpert(request, answers);
}

int VParameterDialogExperts::runFormulaNameDialog(HWND owner, RDReportDocument& document, FieldNameAnswers& answers)
{
    return m_next.runFormulaNameDialog(owner, document, answers);
}

int VParameterDialogExperts::runSQLExpressionNameDialog(HWND owner, RDReportDocument& document,
    FieldNameAnswers& answers)
{
    return m_next.runSQLExpressionNameDialog(owner, document, answers);
}

void VParameterDialogExperts::runSQLExpressionEditor(HWND owner, RDReportDocument& document,
    RDSQLExpressionFieldDefinition& field)
{
    m_next.runSQLExpressionEditor(owner, document, field);
}

void VParameterDialogExperts::runSelectExpert(HWND owner, RDReportDocument& document, RDFieldDefinition* preset)
{
    m_next.runSelectExpert(owner, document, preset);
}

uint32_t VParameterDialogExperts::runParameterDefinitionDialog(HWND owner, RDReportDocument& document,
    CSCommand*& command)
{
    // The dialog call needs somewhere to put a name, but this interface has no place for one. The
    // string is dropped on return, so the caller gets just the result code and what the call
    // leaves in command.
    CString name;
    return RunNewParameterFieldDialog(owner ? CWnd::FromHandle(owner) : nullptr, document, name, command, nullptr);
}

void VParameterDialogExperts::runReportAlertList(HWND owner, RDReportDocument& document)
{
    m_next.runReportAlertList(owner, document);
}

int VParameterDialogExperts::runStyleExpert(HWND owner, RDReportDocument& document, int32_t& style)
{
    return m_next.runStyleExpert(owner, document, style);
}

int VParameterDialogExperts::runReportGallery(RDReportDocument& document, int32_t& choice)
{
    return m_next.runReportGallery(document, choice);
}

int VParameterDialogExperts::runReportWizard(HWND owner, int32_t kind, ReportWizardInfo& info, const CString& title)
{
    return m_next.runReportWizard(owner, kind, info, title);
}

uint32_t VParameterDialogExperts::buildWizardReport(int32_t kind, ReportWizardInfo& info)
{
    return m_next.buildWizardReport(kind, info);
}

void InstallParameterDialogExperts()
{
    // Built on the first call, while the experts to forward to are still the installed ones. Being
    // static, it outlives this function, as the pointer installed next requires, and a second call
    // reuses it. A new object for each call would wrap the previous one and lengthen the chain.
    static VParameterDialogExperts experts(GetDesignerReportExperts());
    SetDesignerReportExperts(&experts);
    // The lambda captures nothing, so the host can keep it without depending on the lifetime of
    // anything in this function.
    VDesignerHost::instance().registerEditPromptingVarDialog(
        [](RDReportDocument& document, RDFieldDefinitionInterface& parameter, HWND owner, CSCommand*& command) {
            // Only a parameter field has a definition dialog to edit it in.
            const auto* field = dynamic_cast<const RDPromptingVarFieldDefinition*>(&parameter);
            // For another kind of field the result is 0, no dialog opens and command keeps what
            // the caller put in it.
            if (!field)
                return uint32_t(0);
            // Without an owner window the dialog gets a null parent. The command reference goes
            // straight through, so the dialog's command reaches the host's caller.
            return RunEditParameterFieldDialog(owner ? CWnd::FromHandle(owner) : nullptr, document, *field, command,
                nullptr);
        });
}
