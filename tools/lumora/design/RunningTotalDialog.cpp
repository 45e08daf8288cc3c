/*
 * Lets the user define a new running total, prints the definition and adds it to the report. The
 * expert only fills a model; the report changes when the command built from that model is
 * executed. The lines are therefore written from the model before the command runs, and only the
 * undo name is asked of the document afterwards.
 */
#include "tools/lumora/design/RunningTotalDialog.h"

#include "commands/groups/RDNewRunningTotalCommand.h"
#include "designer/experts/VRTotalEditDialog.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <string>

namespace {

std::string runningTotalText(const CString& text)
{
    return TerminalSafe(text.ToUtf8());
}

// "for each record", "on change of {field}", "on change of Group #1: ..."
// or "when {formula text}"; the first kind's word is `none`.
std::string describeRunningTotalCondition(const VRTotalEditDialogModel::Condition& condition, const char* none)
{
    // Each kind uses its own pointer: 1 the field, 2 the group, 3 the formula. If that pointer is
    // null a "?" takes its place, so kind 1 without a field reads "on change of ?". Any other kind
    // yields the caller's word, which differs between evaluate and reset.
    switch (condition.kind) {
    case 1:
        return "on change of " + (condition.field ? runningTotalText(condition.field->getFormulaForm()) : "?");
    case 2:
        return "on change of " + (condition.group ? runningTotalText(condition.group->getName()) : "?");
    case 3:
        return "when " + (condition.formula ? runningTotalText(condition.formula->getFormulaText()) : "?");
    default:
        return none;
    }
}

} // namespace

int RunRunningTotalDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition) {
        ReportCommandError("the report has no definition");
        return 1;
    }
    VRTotalEditDialogModel model(*definition, false, false, nullptr);
    if (!RunRunningTotalExpert(model, nullptr)) {
        outcome.result = IDCANCEL;
        return 0;
    }
    outcome.result = IDOK;
    outcome.chosen.push_back("running total: " + runningTotalText(model.name));
    outcome.chosen.push_back("field: " + runningTotalText(model.summarizedField->getFormulaForm()));
    // A negative index means there is no operation to name; the test also keeps it from being used
    // as a subscript.
    const int32_t index = model.operationIndex();
    if (index >= 0)
        outcome.chosen.push_back("operation: " + runningTotalText(model.getOperationNames()[index]));
    if (model.showsNEdit())
        outcome.chosen.push_back("n: " + std::to_string(model.nValue));
    if (model.secondField)
        outcome.chosen.push_back("second field: " + runningTotalText(model.secondField->getFormulaForm()));
    outcome.chosen.push_back("evaluate: " + describeRunningTotalCondition(model.evaluate, "for each record"));
    outcome.chosen.push_back("reset: " + describeRunningTotalCondition(model.reset, "never"));
    // A null command is reported as MemoryFull and never reaches the document. Otherwise the raw
    // pointer is handed to executeCommand and not deleted here.
    auto* command = model.buildNewCommand();
    const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull;
    if (status) {
        ReportHostFailure("making the running total", status, NothingSaved);
        return 1;
    }
    CString undo;
    // Asked after the command has run, so the name is that of the latest undo step.
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + runningTotalText(undo));
    // Reached only when the command succeeded; a failure above leaves the flag alone.
    outcome.changed = true;
    return 0;
}
