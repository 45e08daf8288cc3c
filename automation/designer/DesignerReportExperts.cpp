/*
 * Answers each dialog as a user who changes nothing would, so callers need no test for a missing
 * designer. Dialogs give IDCANCEL or false or do nothing, and leave their out values alone except
 * the command pointers, which are nulled. One process-wide pointer, set by
 * SetDesignerReportExperts, decides whether GetDesignerReportExperts hands out the installed
 * object or this default.
 */
#include "automation/designer/DesignerReportExperts.h"

#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"

namespace {

// Borrowed, and null until a designer installs its experts; nothing here deletes it.
IDesignerReportExperts* installedExperts = nullptr;

} // namespace

int IDesignerReportExperts::runInsertGroupSheet(RDReportDocument&, const CString&, RDGroupOptions&, int16_t&, int16_t&)
{
    return IDCANCEL;
}

int IDesignerReportExperts::runGroupExpert(HWND, RDReportDocument&, GroupExpertList&)
{
    return IDCANCEL;
}

int IDesignerReportExperts::runSortDialog(HWND, RDReportDocument&, RDSortFieldList&)
{
    return IDCANCEL;
}

bool IDesignerReportExperts::runCrossTabTopNDialog(HWND, CrossTabDescription&)
{
    return false;
}

bool IDesignerReportExperts::runGroupSortDialog(HWND, RDReportDocument&, RDFieldDefinition*)
{
    return false;
}

int IDesignerReportExperts::runHierarchicalDialog(RDReportDocument&, std::vector<std::unique_ptr<RDGroupOptions>>&,
    std::vector<int32_t>&)
{
    return IDCANCEL;
}

int IDesignerReportExperts::runInsertSummaryDialog(RDReportDocument&, RDFieldDefinition*, CSCommand*& command)
{
    // insertSummary deletes what it finds here after a cancel, so this must be null or a live
    // command.
    command = nullptr;
    return IDCANCEL;
}

int IDesignerReportExperts::runRunningTotalEditor(HWND, RDReportDocument&, RDFieldDefinition*, RunningTotalAnswers&)
{
    return IDCANCEL;
}

int IDesignerReportExperts::runChartExpert(ChartExpertRequest&)
{
    return IDCANCEL;
}

uint32_t IDesignerReportExperts::applyChartExpert(ChartExpertRequest&, ChartExpertAnswers&)
{
    return Status::NotSupported;
}

int IDesignerReportExperts::runFormulaNameDialog(HWND, RDReportDocument&, FieldNameAnswers&)
{
    return IDCANCEL;
}

int IDesignerReportExperts::runSQLExpressionNameDialog(HWND, RDReportDocument&, FieldNameAnswers&)
{
    return IDCANCEL;
}

void IDesignerReportExperts::runSQLExpressionEditor(HWND, RDReportDocument&, RDSQLExpressionFieldDefinition&) {}

void IDesignerReportExperts::runSelectExpert(HWND, RDReportDocument&, RDFieldDefinition*) {}

uint32_t IDesignerReportExperts::runParameterDefinitionDialog(HWND, RDReportDocument&, CSCommand*& command)
{
    command = nullptr;
    // Cancelling is success without a command: newParameterField takes a non-zero status for an
    // error and a null command for nothing to run.
    return Status::Ok;
}

void IDesignerReportExperts::runReportAlertList(HWND, RDReportDocument&) {}

int IDesignerReportExperts::runStyleExpert(HWND, RDReportDocument&, int32_t&)
{
    return IDCANCEL;
}

int IDesignerReportExperts::runReportGallery(RDReportDocument&, int32_t&)
{
    return IDCANCEL;
}

int IDesignerReportExperts::runReportWizard(HWND, int32_t, ReportWizardInfo&, const CString&)
{
    return IDCANCEL;
}

uint32_t IDesignerReportExperts::buildWizardReport(int32_t, ReportWizardInfo&)
{
    return Status::NotSupported;
}

IDesignerReportExperts* SetDesignerReportExperts(IDesignerReportExperts* experts)
{
    // Passing the returned pointer in later puts the earlier state back, even when it is null.
    IDesignerReportExperts* previous = installedExperts;
    installedExperts = experts;
    return previous;
}

IDesignerReportExperts& GetDesignerReportExperts()
{
    static IDesignerReportExperts headless;
    return installedExperts ? *installedExperts : headless;
}
