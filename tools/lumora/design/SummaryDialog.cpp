/*
 * Runs the Insert Summary dialog and executes the command that its model builds, which covers the
 * summary and any new groups in one undo step. The chosen settings are written out from the same
 * model, one line each, leaving out those that do not apply. The description is made before the
 * command runs, and the undo line after it. Only a successful command marks the report as changed.
 */
#include "tools/lumora/design/SummaryDialog.h"

#include "commands/groups/RDMultipleSummaryAndGroupsCommand.h"
#include "designer/experts/VSummaryDialog.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <string>

namespace {

std::string summaryDialogText(const CString& text)
{
    return TerminalSafe(text.ToUtf8());
}

// What the dialog chose, a line each.
void describeSummaryChoice(VInsertSummaryDialogModel& model, DesignOutcome& outcome)
{
    const RDFieldDefinition* field = model.field;
    outcome.chosen.push_back("field: " + (field ? summaryDialogText(field->getFormulaForm()) : std::string("none")));
    // A negative position means that no operation is selected; it must not reach the index below.
    const int32_t position = model.operationPosition();
    if (position >= 0)
        outcome.chosen.push_back("operation: " + summaryDialogText(model.getOperationEntries()[position].caption));
    // The model can hold a value for a control that the chosen operation does not show, so n and
    // the second field are printed only when their control is in use.
    if (model.extraControl() == VSummaryDialogModel::NEditControl)
        outcome.chosen.push_back("n: " + std::to_string(model.nValue));
    if (model.extraControl() == VSummaryDialogModel::SecondFieldControl && model.secondField)
        outcome.chosen.push_back("second field: " + summaryDialogText(model.secondField->getFormulaForm()));
    // Groups count from 1: location 2 prints "location: group 2", while 0 or less stands for the
    // whole report.
    outcome.chosen.push_back(model.location > 0 ? "location: group " + std::to_string(model.location)
                                                : std::string("location: report"));
    const std::vector<CString>& bases = model.getPercentageEntries();
    // The base is an index into the entries. With three entries only 0 to 2 print a line; -1 or 3
    // is passed over.
    if (model.showAsPercentage && model.percentageBase >= 0 && model.percentageBase < static_cast<int32_t>(bases.size()))
        outcome.chosen.push_back("percentage of: " + summaryDialogText(bases[model.percentageBase]));
    if (model.getNewGroupCount() > 0)
        outcome.chosen.push_back("new groups: " + std::to_string(model.getNewGroupCount()));
}

} // namespace

int RunInsertSummaryDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition) {
        ReportCommandError("the report has no definition");
        return 1;
    }
    VInsertSummaryDialog dialog(*definition, nullptr, nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    std::unique_ptr<RDMultipleSummaryAndGroupsCommand> command(dialog.insertModel().buildCommand());
    describeSummaryChoice(dialog.insertModel(), outcome);
    // A command that could not be built is treated as out of memory, so both kinds of failure take
    // the one error path below. After release() the command is no longer freed here.
    const uint32_t status = command ? document.executeCommand(command.release()) : Status::MemoryFull;
    if (status) {
        ReportHostFailure("inserting the summary", status, NothingSaved);
        return 1;
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + summaryDialogText(undo));
    outcome.changed = true;
    return 0;
}
