/*
 * Opens the formula workshop on the report's custom functions and prints what they are once it
 * closes. The workshop works on the document directly, so the undo history is measured before and
 * after it, and the difference decides whether the report counts as changed.
 */
#include "tools/lumora/design/CustomFunctionEditorDialog.h"

#include "designer/formula/RunFormulaWorkshop.h"
#include "designer/formula/VSortedCustomFunctionList.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSStringArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// The names are fetched for their count alone and dropped on return.
int32_t customEditorDialogUndoCount(RDReportDocument& document)
{
    CSStringArray names;
    return document.getUndoNames(names);
}

} // namespace

int RunCustomFunctionEditorDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager) {
        ReportCommandError("the report has no definition");
        return 1;
    }
    // Stays null when no name was given, which opens the workshop without a target; a name that is
    // not found is an error instead.
    RDCustomFunctionFieldDefinition* target = nullptr;
    if (!context.name.empty()) {
        target = manager->findCustomFunctionField(CString::FromUtf8(context.name));
        if (!target) {
            ReportCommandError("the report has no custom function %s", TerminalSafe(context.name).c_str());
            return 1;
        }
    }
    const int32_t before = customEditorDialogUndoCount(document);
    FormulaWorkshopRequest request(target, manager, nullptr, 0, 0);
    if (!RunFormulaWorkshop(request)) {
        ReportCommandError("the formula workshop could not be opened");
        return 1;
    }
    // RunFormulaWorkshop tells only whether the workshop opened, not how it was left, so IDCANCEL
    // is reported even after edits. Whether the report is saved hangs on the command count below.
    outcome.result = IDCANCEL;
    VSortedCustomFunctionList functions(manager);
    for (size_t index = 0; index < functions.getCount(); ++index) {
        if (const RDCustomFunctionFieldDefinition* function = functions.getAt(index))
            outcome.chosen.push_back("function " + TerminalSafe(function->getName().ToUtf8()) + ": "
                + TerminalSafe(function->getFormulaText().ToUtf8()));
    }
    // With 3 undo steps before and 5 after, this prints "commands: 2" and marks the report
    // changed; with no new step the undo name is not asked for, since it would belong to earlier
    // work.
    const int32_t commands = customEditorDialogUndoCount(document) - before;
    outcome.chosen.push_back("commands: " + std::to_string(commands));
    CString undo;
    if (commands > 0 && document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = commands > 0;
    return 0;
}
